#pragma once

/** How often the framework paints a window's pending repaints: at the refresh rate
    of its display, and 100 times a second where the display reports none (a virtual
    X server), each a wake-up of two threads even when nothing is to be painted. The
    meters bring their own frames (MeterClock); for the rest of the window 30 a
    second is plenty. [message thread]
*/
struct FramePacing final
{
    static constexpr double maxWindowFramesPerSecond = 30.0;

    /** Caps the rate of the windows made from now on. A later change of displays
        brings their own rates back: more frames, never fewer. */
    static void capWindowFrames();

    FramePacing() = delete;
};
