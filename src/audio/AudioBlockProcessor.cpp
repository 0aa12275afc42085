/*
 * Handles one audio block. It counts the callback, then holds the level targets and the channel
 * map from their exchanges for the whole block so every stage sees the same pair. It raises input
 * meters and clip flags from the mapped device channels, runs the monitor path that writes the
 * outputs, calls the optional test hook, and finally runs the output stage over every channel.
 */
#include "audio/AudioBlockProcessor.h"

#include <cmath>
#include <cstdint>

namespace
{
bool isClear (const juce::AudioBuffer<float>& buffer) noexcept
{
    return buffer.hasBeenCleared();
}

bool inBuffer (int64_t channel, int numChannels) noexcept
{
    // Rejects channels outside the buffer, negative ones included.
    return channel >= 0 && channel < numChannels;
}
} // namespace

AudioBlockProcessor::AudioBlockProcessor (AudioRouter& routerToUse,
                                          const std::atomic<int>& currentOutputPairToUse,
                                          LevelTargetExchange& levelTargetsToUse,
                                          ChannelMapExchange& channelMapsToUse) noexcept
    : router (routerToUse), monitorPath (routerToUse, currentOutputPairToUse), levelTargets (levelTargetsToUse), channelMaps (channelMapsToUse)
{
}

float AudioBlockProcessor::computeRms (const float* samples, int numSamples) noexcept
{
    float sum = 0.0f;

    for (int i = 0; i < numSamples; ++i)
        sum += samples[i] * samples[i];

    return std::sqrt (sum / (float) numSamples);
}

float AudioBlockProcessor::computePeak (const float* samples, int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0.0f;

    // The peak is the larger of the negated minimum and the maximum: a minimum of -0.9 and a
    // maximum of 0.5 give 0.9.
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    return juce::jmax (-range.getStart(), range.getEnd());
}

void AudioBlockProcessor::process (const juce::AudioSourceChannelInfo& info) noexcept
{
    // Counted before the null check, so every callback is counted, including those with no buffer.
    blocksProcessed.fetch_add (1, std::memory_order_relaxed);

    if (info.buffer == nullptr)
        return;

    // Both scopes last until process returns, so the input levels and the monitor path read the
    // same snapshots.
    const LevelTargetExchange::ReadScope targetScope (levelTargets);
    const ChannelMapExchange::ReadScope mapScope (channelMaps);
    const auto& targets = targetScope.get();
    const auto& map = mapScope.get();

    raiseInputLevels (targets, map, info);
    monitorPath.process (map, info, targets.output);

    if (onBeforeOutputStage)
        onBeforeOutputStage();

    limitOutputs (info);
}

void AudioBlockProcessor::raiseInputLevels (const LevelTargets& targets,
                                            const ChannelMap& map,
                                            const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    // Track rows are raised only when the flag exists and is true; a null pointer means they never
    // are.
    const auto tracksShown = targets.tracksActive != nullptr && targets.tracksActive->load (std::memory_order_relaxed);

    for (int i = 0; i < targets.numStrips; ++i)
    {
        const auto source = map.bufferForInput (i);

        // Unmapped strips get neither a level nor a clip flag.
        if (! inBuffer (source, numChannels))
            continue;

        const auto* samples = buffer.getReadPointer ((int) source, info.startSample);
        const auto v = computeRms (samples, info.numSamples);
        targets.strips[(size_t) i]->raise (v);

        // The meters get the RMS, while clipping is judged on the peak against the threshold.
        if (computePeak (samples, info.numSamples) >= ClipFlags::threshold)
            router.clipFlags.raise (i);

        // There may be fewer track items than strips, so only the first numTrackItems strips are
        // raised.
        if (tracksShown && i < targets.numTrackItems)
            targets.trackItems[(size_t) i]->raise (v);
    }
}

void AudioBlockProcessor::limitOutputs (const juce::AudioSourceChannelInfo& info) noexcept
{
    auto& buffer = *info.buffer;

    // A buffer marked as cleared, or an empty block, is skipped.
    if (info.numSamples <= 0 || isClear (buffer))
        return;

    // Every channel, not the pair routed: the pair may have changed since the
    // routing read it, and a block gained for the old one must not leave unlimited.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        OutputStage::apply (buffer.getWritePointer (ch, info.startSample), info.numSamples);
}
