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
} // namespace

AudioBlockProcessor::AudioBlockProcessor (AudioRouter& routerToUse,
                                          const std::atomic<int>& currentOutputPairToUse,
                                          LevelTargetExchange& levelTargetsToUse) noexcept
    : router (routerToUse), currentOutputPair (currentOutputPairToUse), levelTargets (levelTargetsToUse)
{
}

float AudioBlockProcessor::computeRms (const float* samples, int numSamples) noexcept
{
    float sum = 0.0f;

    for (int i = 0; i < numSamples; ++i)
        sum += samples[i] * samples[i];

    return std::sqrt (sum / (float) numSamples);
}

void AudioBlockProcessor::process (const juce::AudioSourceChannelInfo& info) noexcept
{
    if (info.buffer == nullptr)
        return;

    const LevelTargetExchange::ReadScope scope (levelTargets);
    const auto& targets = scope.get();

    raiseInputLevels (targets, info);
    route (info);
    raiseOutputLevel (targets, info);
    writeTestTone (info);
}

void AudioBlockProcessor::raiseInputLevels (const LevelTargets& targets,
                                            const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    const auto tracksShown = targets.tracksActive != nullptr && targets.tracksActive->load (std::memory_order_relaxed);

    for (int i = 0; i < targets.numStrips && i < numChannels; ++i)
    {
        const auto v = computeRms (buffer.getReadPointer (i, info.startSample), info.numSamples);
        targets.strips[(size_t) i]->raise (v);

        if (tracksShown && i < targets.numTrackItems)
            targets.trackItems[(size_t) i]->raise (v);
    }
}

void AudioBlockProcessor::route (const juce::AudioSourceChannelInfo& info) noexcept
{
    auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    const auto start = info.startSample;
    const auto n = info.numSamples;

    const auto c = router.selectedInputChannel.load (std::memory_order_relaxed);
    const auto p = (int64_t) router.selectedOutputPair.load (std::memory_order_relaxed);
    const auto g = router.gain.load (std::memory_order_relaxed);
    const auto left = 2 * p;
    const auto right = 2 * p + 1;

    if (c >= 0 && c < numChannels && right < numChannels)
    {
        const auto l = (int) left;
        const auto r = (int) right;

        if (n > 0 && c != l && ! isClear (buffer))
            juce::FloatVectorOperations::copy (buffer.getWritePointer (l, start), buffer.getReadPointer (c, start), n);

        if (n > 0 && c != r && ! isClear (buffer))
            juce::FloatVectorOperations::copy (buffer.getWritePointer (r, start), buffer.getReadPointer (c, start), n);

        if (! isClear (buffer))
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (l, start), g, n);

        if (! isClear (buffer))
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (r, start), g, n);

        for (int ch = 0; ch < numChannels; ++ch)
            if (ch != l && ch != r)
                clearChannel (buffer, ch, start, n);

        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
        clearChannel (buffer, ch, start, n);
}

void AudioBlockProcessor::raiseOutputLevel (const LevelTargets& targets,
                                            const juce::AudioSourceChannelInfo& info) noexcept
{
    if (targets.output == nullptr)
        return;

    const auto q = (int64_t) currentOutputPair.load (std::memory_order_relaxed);

    if (q >= 0 && 2 * q < info.buffer->getNumChannels())
        targets.output->raise (computeRms (info.buffer->getReadPointer ((int) (2 * q), info.startSample),
                                           info.numSamples));
}

void AudioBlockProcessor::writeTestTone (const juce::AudioSourceChannelInfo& info) noexcept
{
    if (! router.testToneEnabled.load (std::memory_order_relaxed))
        return;

    auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    const auto q = (int64_t) currentOutputPair.load (std::memory_order_relaxed);
    const auto left = 2 * q;
    const auto right = 2 * q + 1;

    if (! toneChannelsLogged.exchange (true))
        juce::Logger::writeToLog ("TEST TONE: Writing to channels " + juce::String (left) + " and "
                                  + juce::String (right) + " (pair " + juce::String (q) + "), buffer has "
                                  + juce::String (numChannels) + " channels");

    if (! (left >= 0 && right < numChannels))
    {
        if (! toneErrorLogged.exchange (true))
            juce::Logger::writeToLog ("TEST TONE ERROR: Channels " + juce::String (left) + "/" + juce::String (right)
                                      + " out of bounds (buffer has " + juce::String (numChannels) + " channels)");
        return;
    }

    if (info.numSamples <= 0)
        return;

    auto* l = buffer.getWritePointer ((int) left, info.startSample);
    auto* r = buffer.getWritePointer ((int) right, info.startSample);

    const auto twoPi = juce::MathConstants<double>::twoPi;
    const auto sampleRate = router.sampleRate.load (std::memory_order_relaxed);
    const auto increment = sampleRate > 0.0 ? twoPi * router.testToneFrequency / sampleRate : 0.0;
    auto startPhase = router.testTonePhase.load (std::memory_order_relaxed);
    auto phase = startPhase;

    for (int k = 0; k < info.numSamples; ++k)
    {
        float x = 0.0f;

        if (router.testToneEnabled.load (std::memory_order_relaxed))
        {
            x = (float) (std::sin (phase) * (double) router.testToneAmplitude);
            phase += increment;

            if (phase >= twoPi)
                phase -= twoPi;
        }

        l[k] = x;
        r[k] = x;
    }

    // A restart stored by the message thread during this block must win.
    router.testTonePhase.compare_exchange_strong (startPhase, phase, std::memory_order_relaxed);
}
