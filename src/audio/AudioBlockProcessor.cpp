#include "audio/AudioBlockProcessor.h"

#include <cmath>
#include <cstdint>

namespace
{
// Both lines are written once in the life of the process, whatever happens later.
std::atomic<bool> toneChannelsLogged { false };
std::atomic<bool> toneErrorLogged { false };

bool isClear (const juce::AudioBuffer<float>& buffer) noexcept
{
    return buffer.hasBeenCleared();
}

void clearChannel (juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples) noexcept
{
    if (! isClear (buffer))
        juce::FloatVectorOperations::clear (buffer.getWritePointer (channel, start), numSamples);
}

bool inBuffer (int64_t channel, int numChannels) noexcept
{
    return channel >= 0 && channel < numChannels;
}
} // namespace

AudioBlockProcessor::AudioBlockProcessor (AudioRouter& routerToUse,
                                          const std::atomic<int>& currentOutputPairToUse,
                                          LevelTargetExchange& levelTargetsToUse,
                                          ChannelMapExchange& channelMapsToUse) noexcept
    : router (routerToUse), currentOutputPair (currentOutputPairToUse), levelTargets (levelTargetsToUse), channelMaps (channelMapsToUse)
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

    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    return juce::jmax (-range.getStart(), range.getEnd());
}

AudioBlockProcessor::PairInBuffer AudioBlockProcessor::findPair (const ChannelMap& map, int64_t pair, int numChannels) noexcept
{
    PairInBuffer result;

    if (pair < 0)
        return result;

    const auto left = map.bufferForOutput (2 * pair);
    const auto right = map.bufferForOutput (2 * pair + 1);

    result.leftOk = inBuffer (left, numChannels);
    result.rightOk = inBuffer (right, numChannels);
    result.left = result.leftOk ? (int) left : -1;
    result.right = result.rightOk ? (int) right : -1;

    const auto leftFine = result.leftOk || left == ChannelMap::unmapped;
    const auto rightFine = result.rightOk || right == ChannelMap::unmapped;
    result.playable = leftFine && rightFine && (result.leftOk || result.rightOk);
    return result;
}

void AudioBlockProcessor::process (const juce::AudioSourceChannelInfo& info) noexcept
{
    blocksProcessed.fetch_add (1, std::memory_order_relaxed);

    if (info.buffer == nullptr)
        return;

    const LevelTargetExchange::ReadScope targetScope (levelTargets);
    const ChannelMapExchange::ReadScope mapScope (channelMaps);
    const auto& targets = targetScope.get();
    const auto& map = mapScope.get();

    raiseInputLevels (targets, map, info);
    route (map, info);
    raiseOutputLevel (targets, map, info);
    writeTestTone (map, info);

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
    const auto tracksShown = targets.tracksActive != nullptr && targets.tracksActive->load (std::memory_order_relaxed);

    for (int i = 0; i < targets.numStrips; ++i)
    {
        const auto source = map.bufferForInput (i);

        if (! inBuffer (source, numChannels))
            continue;

        const auto* samples = buffer.getReadPointer ((int) source, info.startSample);
        const auto v = computeRms (samples, info.numSamples);
        targets.strips[(size_t) i]->raise (v);

        if (computePeak (samples, info.numSamples) >= ClipFlags::threshold)
            router.clipFlags.raise (i);

        if (tracksShown && i < targets.numTrackItems)
            targets.trackItems[(size_t) i]->raise (v);
    }
}

void AudioBlockProcessor::route (const ChannelMap& map, const juce::AudioSourceChannelInfo& info) noexcept
{
    auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    const auto start = info.startSample;
    const auto n = info.numSamples;

    const auto c = router.selectedInputChannel.load (std::memory_order_relaxed);
    const auto p = (int64_t) router.selectedOutputPair.load (std::memory_order_relaxed);
    const auto g = router.gain.load (std::memory_order_relaxed) * router.getMonitorFactor();
    const auto source = c >= 0 ? map.bufferForInput (c) : (int64_t) ChannelMap::unmapped;
    const auto pair = findPair (map, p, numChannels);

    if (! (inBuffer (source, numChannels) && pair.playable))
    {
        for (int ch = 0; ch < numChannels; ++ch)
            clearChannel (buffer, ch, start, n);

        return;
    }

    const auto s = (int) source;

    for (const auto side : { pair.left, pair.right })
        if (side >= 0 && n > 0 && s != side && ! isClear (buffer))
            juce::FloatVectorOperations::copy (buffer.getWritePointer (side, start), buffer.getReadPointer (s, start), n);

    for (const auto side : { pair.left, pair.right })
        if (side >= 0 && ! isClear (buffer))
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (side, start), g, n);

    for (int ch = 0; ch < numChannels; ++ch)
        if (ch != pair.left && ch != pair.right)
            clearChannel (buffer, ch, start, n);
}

void AudioBlockProcessor::raiseOutputLevel (const LevelTargets& targets,
                                            const ChannelMap& map,
                                            const juce::AudioSourceChannelInfo& info) noexcept
{
    if (targets.output == nullptr)
        return;

    const auto q = (int64_t) currentOutputPair.load (std::memory_order_relaxed);

    if (q < 0)
        return;

    const auto left = map.bufferForOutput (2 * q);

    if (inBuffer (left, info.buffer->getNumChannels()))
        targets.output->raise (computeRms (info.buffer->getReadPointer ((int) left, info.startSample), info.numSamples));
}

void AudioBlockProcessor::writeTestTone (const ChannelMap& map, const juce::AudioSourceChannelInfo& info) noexcept
{
    if (! router.testToneEnabled.load (std::memory_order_relaxed))
        return;

    auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    const auto q = (int64_t) currentOutputPair.load (std::memory_order_relaxed);

    if (! toneChannelsLogged.exchange (true))
        juce::Logger::writeToLog ("TEST TONE: Writing to channels " + juce::String (2 * q) + " and "
                                  + juce::String (2 * q + 1) + " (pair " + juce::String (q) + "), buffer has "
                                  + juce::String (numChannels) + " channels");

    const auto pair = findPair (map, q, numChannels);

    if (! pair.playable)
    {
        if (! toneErrorLogged.exchange (true))
            juce::Logger::writeToLog ("TEST TONE ERROR: Channels " + juce::String (2 * q) + "/" + juce::String (2 * q + 1)
                                      + " out of bounds (buffer has " + juce::String (numChannels) + " channels)");
        return;
    }

    if (info.numSamples <= 0)
        return;

    auto* left = pair.left >= 0 ? buffer.getWritePointer (pair.left, info.startSample) : nullptr;
    auto* right = pair.right >= 0 ? buffer.getWritePointer (pair.right, info.startSample) : nullptr;

    const auto twoPi = juce::MathConstants<double>::twoPi;
    const auto sampleRate = router.sampleRate.load (std::memory_order_relaxed);
    const auto increment = sampleRate > 0.0 ? twoPi * router.testToneFrequency / sampleRate : 0.0;
    const auto amplitude = (double) (router.testToneAmplitude * router.getMonitorFactor());
    auto startPhase = router.testTonePhase.load (std::memory_order_relaxed);
    auto phase = startPhase;

    for (int k = 0; k < info.numSamples; ++k)
    {
        float x = 0.0f;

        if (router.testToneEnabled.load (std::memory_order_relaxed))
        {
            x = (float) (std::sin (phase) * amplitude);
            phase += increment;

            if (phase >= twoPi)
                phase -= twoPi;
        }

        if (left != nullptr)
            left[k] = x;

        if (right != nullptr)
            right[k] = x;
    }

    // A restart stored by the message thread during this block must win.
    router.testTonePhase.compare_exchange_strong (startPhase, phase, std::memory_order_relaxed);
}

void AudioBlockProcessor::limitOutputs (const juce::AudioSourceChannelInfo& info) noexcept
{
    auto& buffer = *info.buffer;

    if (info.numSamples <= 0 || isClear (buffer))
        return;

    // Every channel, not the pair routed: the pair may have changed since the
    // routing read it, and a block gained for the old one must not leave unlimited.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        OutputStage::apply (buffer.getWritePointer (ch, info.startSample), info.numSamples);
}
