#pragma once

/** How often the framework paints a window's pending repaints on its own: at the
    refresh rate of its display, and 100 times a second where the display reports
    none (a virtual X server), each a wake-up of two threads even when nothing is to
    be painted. The meter clock, which runs while the main window and its meters
    exist, paints every window's repaints on its own frames (MeterClock), so the
    framework's timer is only a slow fallback. [message thread]
*/
struct FramePacing final
{
    static constexpr double fallbackFramesPerSecond = 10.0;

    /** Slows the framework's frames of the windows made from now on. A later change
        of displays brings their own rates back: more frames, never fewer. */
    static void slowFrameworkFrames();

    FramePacing() = delete;
};
