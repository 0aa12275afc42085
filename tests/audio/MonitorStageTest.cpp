// Dim and mute act after the gain, on the routed input and on the test tone, before
// the output stage; the output meter shows the routed input after all three.

#include "audio/AudioBlockProcessor.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
/** Four channels of a constant input, input 0 routed to pair 1 (channels 2 and 3),
    which is also the test tone's pair. */
struct MonitorBlock
{
    explicit MonitorBlock (float input)
        : buffer (4, 512)
    {
        for (int ch = 0; ch < 4; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), input, buffer.getNumSamples());

        router.sampleRate = 48000.0;
        router.setSelectedInputChannel (0);
        router.setSelectedOutputPair (1);
        LevelTargets targets;
        targets.output = &output;
        exchange.publish (targets);
    }

    float peak (int channel) const
    {
        const auto range = buffer.findMinMax (channel, 0, buffer.getNumSamples());
        return std::max (-range.getStart(), range.getEnd());
    }

    juce::AudioBuffer<float> buffer;
    AudioRouter router;
    std::atomic<int> currentOutputPair { 1 };
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    LevelWord output;
    AudioBlockProcessor processor { router, currentOutputPair, exchange, maps };
};

struct StageCase
{
    const char* name;
    float input, gain;
    bool dim, mute, tone;
    float outputPeak;
    float meterLevel;
};

class GainStageOrder : public ::testing::TestWithParam<StageCase>
{
};

TEST_P (GainStageOrder, GainThenDimThenMuteThenTheOutputStage)
{
    const auto& c = GetParam();
    MonitorBlock block (c.input);
    block.router.setGain (c.gain);
    block.router.dimmed = c.dim;
    block.router.muted = c.mute;

    if (c.tone)
        block.router.toggleTestTone();

    block.processor.process (juce::AudioSourceChannelInfo (block.buffer));

    for (const auto side : { 2, 3 })
        EXPECT_NEAR (block.peak (side), c.outputPeak, 0.001f * c.outputPeak + 1.0e-6f) << "channel " << side;

    EXPECT_NEAR (block.output.peek(), c.meterLevel, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (
    Monitor,
    GainStageOrder,
    ::testing::Values (
        StageCase { "Plain", 0.5f, 1.0f, false, false, false, 0.5f, 0.5f },
        StageCase { "DimIsMinusTwentyDecibels", 0.5f, 1.0f, true, false, false, 0.05f, 0.05f },
        // Dimmed after the gain: 0.5 x 4 = 2.0, then 0.2; limiting first would give 0.1.
        StageCase { "DimComesAfterTheGainAndBeforeTheLimit", 0.5f, 4.0f, true, false, false, 0.2f, 0.2f },
        StageCase { "UndimmedLoudGainIsLimited", 0.5f, 4.0f, false, false, false, 1.0f, 2.0f },
        StageCase { "MuteSilences", 0.5f, 4.0f, false, true, false, 0.0f, 0.0f },
        StageCase { "MuteWinsOverDim", 0.5f, 1.0f, true, true, false, 0.0f, 0.0f },
        // The tone takes the pair; the meter still shows only the routed input.
        StageCase { "ToneAtFullLevel", 0.5f, 1.0f, false, false, true, 0.3f, 0.5f },
        StageCase { "ToneIsDimmedToo", 0.5f, 1.0f, true, false, true, 0.03f, 0.05f },
        StageCase { "ToneIsMutedToo", 0.5f, 1.0f, false, true, true, 0.0f, 0.0f }),
    CaseName {});
} // namespace
