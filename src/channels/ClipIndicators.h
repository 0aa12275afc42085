#pragma once

#include "audio/ClipFlags.h"
#include "platform/PeriodicTicker.h"

#include <juce_events/juce_events.h>

#include <bitset>
#include <functional>
#include <memory>

/** The latched clip indicators of the inputs: takes what the audio thread raised,
    keeps each channel latched until it is reset, and reports every change.
    [message thread]
*/
class ClipIndicators final
{
public:
    explicit ClipIndicators (ClipFlags& flagsToUse) noexcept
        : flags (flagsToUse) {}

    /** Polls the flags a few times a second. */
    void startPolling()
    {
        ticker = std::make_unique<PeriodicTicker> (50, [this]
                                                   { poll(); });
    }

    /** Latches the channels raised since the last poll. */
    void poll();
    void reset (int channel);
    void resetAll();

    bool isLatched (int channel) const noexcept;
    /** The latched channel indices, in order. */
    juce::Array<int> getLatched() const;

    /** A channel latched (true) or was reset (false). */
    std::function<void (int channel, bool latched)> onChanged;

private:
    ClipFlags& flags;
    std::bitset<ClipFlags::maxChannels> latched;
    std::unique_ptr<PeriodicTicker> ticker;

    JUCE_DECLARE_NON_COPYABLE (ClipIndicators)
};
