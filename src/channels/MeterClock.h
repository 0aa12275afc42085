#pragma once

#include "platform/PeriodicTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class AudioMeterBase;

/** The one clock of every meter. Each 16 ms it steps all their models, whatever
    is shown, and gathers what changed on screen; what changed is repainted about
    30 times a second while anything moves, not at all while nothing does, and
    never while a meter's window is minimised. One wake-up a step for all meters
    instead of one each, and half the frames.

    It paces the windows' other repaints too: every window's pending repaints are
    painted on the same cadence, so the framework's own frame timer, a thread and a
    posted message per frame, can run slowly as a fallback. [message thread]
*/
class MeterClock final
{
public:
    MeterClock();

    void add (AudioMeterBase&);
    void remove (AudioMeterBase&);

    /** One step of every meter's model at this time (ms); repaints when a frame is due. */
    void step (double nowMs);

    /** The model's step. */
    static constexpr int stepMs = 16;
    /** Frames come every other step: 31 a second. */
    static constexpr double frameGapMs = 2.0 * stepMs;

    /** How many frames repainted anything so far. */
    int getFramesPainted() const noexcept { return framesPainted; }
    /** How many times every window's pending repaints were painted so far. */
    int getWindowFrames() const noexcept { return windowFrames; }

private:
    struct Entry
    {
        AudioMeterBase* meter;
        /** What changed on screen since this meter's last repaint, in its own space. */
        juce::Rectangle<int> unpainted;
    };

    struct WindowState
    {
        juce::ComponentPeer* peer;
        bool minimised;
        double checkedMs;
    };

    void paintFrame (double nowMs);
    void paintWindows();
    /** Asking X is a round trip: the answer is kept a quarter of a second. */
    bool isMinimised (juce::ComponentPeer&, double nowMs);

    std::vector<Entry> entries;
    std::vector<WindowState> windows;
    double lastFrameMs = -1.0e9;
    double lastWindowFrameMs = -1.0e9;
    int framesPainted = 0;
    int windowFrames = 0;
    PeriodicTicker ticker;

    JUCE_DECLARE_NON_COPYABLE (MeterClock)
};
