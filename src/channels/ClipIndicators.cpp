/*
 * Turns raised clip flags into latched indicators: poll reports each newly latched channel once,
 * and reset clears both the pending flag and the latch and reports the clear. Only changes reach
 * onChanged.
 */
#include "channels/ClipIndicators.h"

void ClipIndicators::poll()
{
    const auto raised = flags.take();

    for (int i = 0; i < ClipFlags::maxChannels; ++i)
    {
        // An already latched channel is skipped, so each latch is logged and reported once.
        if (! raised[(size_t) i] || latched[(size_t) i])
            continue;

        latched.set ((size_t) i);
        juce::Logger::writeToLog ("Input " + juce::String (i + 1) + " clipped");

        if (onChanged)
            onChanged (i, true);
    }
}

void ClipIndicators::reset (int channel)
{
    // Indices outside ClipFlags' range are ignored.
    if (channel < 0 || channel >= ClipFlags::maxChannels)
        return;

    // A clip raised before the reset but not yet taken belongs to the past.
    flags.clear (channel);

    // An unlatched channel has nothing to report.
    if (! latched[(size_t) channel])
        return;

    latched.reset ((size_t) channel);

    if (onChanged)
        onChanged (channel, false);
}

void ClipIndicators::resetAll()
{
    for (int i = 0; i < ClipFlags::maxChannels; ++i)
        reset (i);
}

bool ClipIndicators::isLatched (int channel) const noexcept
{
    return channel >= 0 && channel < ClipFlags::maxChannels && latched[(size_t) channel];
}

juce::Array<int> ClipIndicators::getLatched() const
{
    juce::Array<int> result;

    for (int i = 0; i < ClipFlags::maxChannels; ++i)
        if (latched[(size_t) i])
            result.add (i);

    return result;
}
