// The audio callback for 32 channels x 256 samples, a linked pair of inputs
// selected, against a baseline that does only the unavoidable memory work: one RMS
// pass and one peak scan (for the clip indicators) per input, the stereo pass (the
// pair's two inputs through one 2 x 2 matrix into the output pair), clearing the
// rest, and the output stage over every channel (whichever pair the block was
// routed to leaves limited). The buffer is processed in place again and again:
// after the first block the silenced channels hold zeros, which costs the same
// float work as any other normal value.

#include "audio/AudioBlockProcessor.h"
#include "audio/OutputStage.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <deque>

// The allocation counter shows that the callback makes none.

namespace
{
constexpr int numChannels = 32;
constexpr int numSamples = 256;

void fillInputs (juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int k = 0; k < numSamples; ++k)
            buffer.setSample (ch, k, 0.001f * (float) ((ch * 31 + k * 7) % 997) - 0.5f);
}

juce::BigInteger activeChannels()
{
    juce::BigInteger all;
    all.setRange (0, numChannels, true);
    return all;
}

void BM_Callback (benchmark::State& state)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    fillInputs (buffer);

    AudioRouter router;
    router.selectedInputChannel = 4;
    router.links = 1u << 2; // inputs 5 and 6
    router.selectedOutputPair = 3;
    router.gain = 0.8f;
    std::atomic<int> currentOutputPair { 3 };
    std::atomic<bool> tracksShown { true };

    std::deque<LevelWord> strips (numChannels), rows (numChannels);
    LevelWord output;
    LevelTargets targets;
    for (auto& s : strips)
        targets.addStrip (s);
    for (auto& r : rows)
        targets.addTrackItem (r);
    targets.tracksActive = &tracksShown;
    targets.output = &output;

    LevelTargetExchange exchange;
    exchange.publish (targets);
    AudioBlockProcessor::ChannelMapExchange maps;
    maps.publish (ChannelMap::fromActiveChannels (activeChannels(), activeChannels()));
    AudioBlockProcessor processor (router, currentOutputPair, exchange, maps);

    const auto allocationsBefore = allocationCount();

    for (auto _ : state)
    {
        processor.process (juce::AudioSourceChannelInfo (buffer));
        benchmark::DoNotOptimize (buffer.getReadPointer (6));
        benchmark::ClobberMemory();
    }

    state.counters["allocations"] = (double) (allocationCount() - allocationsBefore);
    state.SetItemsProcessed (state.iterations() * numChannels * numSamples);
}

void BM_Baseline (benchmark::State& state)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    fillInputs (buffer);
    float levels[numChannels] {};
    float peaks[numChannels] {};
    float left[numSamples] {};
    float right[numSamples] {};

    for (auto _ : state)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            levels[ch] = AudioBlockProcessor::computeRms (buffer.getReadPointer (ch), numSamples);
            peaks[ch] = AudioBlockProcessor::computePeak (buffer.getReadPointer (ch), numSamples);
        }

        // Written in place the pair's inputs would be read after being overwritten.
        juce::FloatVectorOperations::copyWithMultiply (left, buffer.getReadPointer (4), 0.8f, numSamples);
        juce::FloatVectorOperations::addWithMultiply (left, buffer.getReadPointer (5), 0.0f, numSamples);
        juce::FloatVectorOperations::copyWithMultiply (right, buffer.getReadPointer (4), 0.0f, numSamples);
        juce::FloatVectorOperations::addWithMultiply (right, buffer.getReadPointer (5), 0.8f, numSamples);
        juce::FloatVectorOperations::copy (buffer.getWritePointer (6), left, numSamples);
        juce::FloatVectorOperations::copy (buffer.getWritePointer (7), right, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            if (ch != 6 && ch != 7)
                juce::FloatVectorOperations::clear (buffer.getWritePointer (ch), numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            OutputStage::apply (buffer.getWritePointer (ch), numSamples);

        benchmark::DoNotOptimize (levels);
        benchmark::DoNotOptimize (peaks);
        benchmark::DoNotOptimize (buffer.getReadPointer (6));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * numChannels * numSamples);
}
} // namespace

BENCHMARK (BM_Baseline);
BENCHMARK (BM_Callback);

BENCHMARK_MAIN();
