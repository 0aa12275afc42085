#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** Where each device channel sits in the callback's buffer. The framework packs the
    active channels of a device together, so on a device whose channels are not all
    active (a JACK port nobody connected) device channel k is not buffer channel k.
*/
struct ChannelMap final
{
    static constexpr int maxChannels = 64;
    static constexpr int unmapped = -1;

    /** Every device channel is the buffer channel of the same number. */
    bool identity = true;
    std::array<int, maxChannels> inputs {};
    std::array<int, maxChannels> outputs {};

    /** The buffer channel of each active channel, counted among the active ones. */
    static ChannelMap fromActiveChannels (const juce::BigInteger& activeInputs, const juce::BigInteger& activeOutputs);

    int64_t bufferForInput (int64_t deviceChannel) const noexcept { return lookUp (inputs, deviceChannel); }
    int64_t bufferForOutput (int64_t deviceChannel) const noexcept { return lookUp (outputs, deviceChannel); }

private:
    int64_t lookUp (const std::array<int, maxChannels>& table, int64_t deviceChannel) const noexcept
    {
        if (identity || deviceChannel < 0)
            return deviceChannel;

        return deviceChannel < maxChannels ? table[(size_t) deviceChannel] : unmapped;
    }
};
