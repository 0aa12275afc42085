#include "channels/MeterClock.h"

#include "channels/AudioMeterBase.h"
#include "platform/XConnection.h"

#include <algorithm>

namespace
{
constexpr double minimisedCheckMs = 250.0;
} // namespace

MeterClock::MeterClock()
    : ticker (stepMs, [this]
              { step (juce::Time::getMillisecondCounterHiRes()); })
{
}

void MeterClock::add (AudioMeterBase& meter)
{
    entries.push_back ({ &meter, {} });
}

void MeterClock::remove (AudioMeterBase& meter)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [&meter] (const Entry& e)
                                   { return e.meter == &meter; }),
                   entries.end());
}

void MeterClock::step (double nowMs)
{
    for (auto& entry : entries)
        if (const auto changed = entry.meter->tick(); ! changed.isEmpty())
            entry.unpainted = entry.unpainted.isEmpty() ? changed : entry.unpainted.getUnion (changed);

    // Half a step of slack: a step that comes a little early still paints.
    const auto due = [nowMs] (double last)
    { return nowMs - last >= frameGapMs - stepMs / 2.0; };

    if (due (lastFrameMs))
        paintFrame (nowMs);

    if (due (lastWindowFrameMs))
    {
        lastWindowFrameMs = nowMs;
        paintWindows();
    }

    // This step's window-state queries, and the framework's pointer poll between
    // steps, may have read input off the socket; it is handled within a step.
    XConnection::wakeIfEventsQueued();
}

void MeterClock::paintWindows()
{
    // Nothing pending costs a look at an empty list. A paint may open or close a
    // window, so the count is read each time round.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();

    // What was painted goes to the server now, not when the loop next reads events.
    XConnection::flush();
    ++windowFrames;
}

void MeterClock::paintFrame (double nowMs)
{
    juce::Array<juce::ComponentPeer*> painted;

    for (auto& entry : entries)
    {
        if (entry.unpainted.isEmpty())
            continue;

        const auto area = std::exchange (entry.unpainted, {});
        auto* peer = entry.meter->getPeer();

        // A minimised window is painted whole when it comes back.
        if (peer != nullptr && isMinimised (*peer, nowMs))
            continue;

        entry.meter->repaint (area);
        painted.addIfNotAlreadyThere (peer);
    }

    if (painted.isEmpty())
        return;

    // Now, not at the window's next frame, which may be slower.
    for (auto* peer : painted)
        if (peer != nullptr)
            peer->performAnyPendingRepaintsNow();

    XConnection::flush();
    lastFrameMs = nowMs;
    ++framesPainted;
}

bool MeterClock::isMinimised (juce::ComponentPeer& peer, double nowMs)
{
    windows.erase (std::remove_if (windows.begin(), windows.end(), [nowMs] (const WindowState& w)
                                   { return nowMs - w.checkedMs >= minimisedCheckMs; }),
                   windows.end());

    for (const auto& window : windows)
        if (window.peer == &peer)
            return window.minimised;

    windows.push_back ({ &peer, peer.isMinimised(), nowMs });
    return windows.back().minimised;
}
