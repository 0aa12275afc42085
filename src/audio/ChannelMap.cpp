/*
 * Numbers each device's active channels in order, reading only the first 64 bits. With inputs 0, 2
 * and 3 active, they map to buffers 0, unmapped, 1 and 2.
 */
#include "audio/ChannelMap.h"

namespace
{
void fill (std::array<int, ChannelMap::maxChannels>& table, const juce::BigInteger& active)
{
    int next = 0;

    for (int channel = 0; channel < ChannelMap::maxChannels; ++channel)
        table[(size_t) channel] = active[channel] ? next++ : ChannelMap::unmapped;
}
} // namespace

ChannelMap ChannelMap::fromActiveChannels (const juce::BigInteger& activeInputs, const juce::BigInteger& activeOutputs)
{
    ChannelMap map;
    map.identity = false;
    fill (map.inputs, activeInputs);
    fill (map.outputs, activeOutputs);
    return map;
}
