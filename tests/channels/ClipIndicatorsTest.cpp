// Clip indicators: the audio callback raises a flag per input, the message thread
// latches it until a reset, and a later clip latches it again.

#include "channels/ClipIndicators.h"
#include "audio/AudioBlockProcessor.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
/** The callback over four inputs with strips, and the indicators fed by it. */
struct ClipRig
{
    ClipRig()
    {
        LevelTargets targets;

        for (int i = 0; i < 4; ++i)
            targets.addStrip (strips.emplace_back());

        exchange.publish (targets);
        clips.onChanged = [this] (int channel, bool latched)
        { reports.add (juce::String (channel) + (latched ? ":on" : ":off")); };
    }

    /** One block of quiet inputs, with one sample of the given value on a channel. */
    void block (int channel = -1, float sample = 0.0f)
    {
        juce::AudioBuffer<float> buffer (4, 64);

        for (int ch = 0; ch < 4; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);

        if (channel >= 0)
            buffer.setSample (channel, 17, sample);

        processor.process (juce::AudioSourceChannelInfo (buffer));
        clips.poll();
    }

    AudioRouter router;
    std::atomic<int> currentOutputPair { 0 };
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    std::deque<LevelWord> strips;
    AudioBlockProcessor processor { router, currentOutputPair, exchange, maps };
    ClipIndicators clips { router.clipFlags };
    juce::StringArray reports;
};

struct ThresholdCase
{
    const char* name;
    float sample;
    bool latches;
};

class ClipThreshold : public ::testing::TestWithParam<ThresholdCase>
{
};

TEST_P (ClipThreshold, OneSampleAtOrAboveTheThresholdLatchesOnlyItsOwnInput)
{
    ClipRig rig;
    rig.block (2, GetParam().sample);
    EXPECT_EQ (rig.clips.getLatched(), GetParam().latches ? juce::Array<int> { 2 } : juce::Array<int>());
}

INSTANTIATE_TEST_SUITE_P (
    Clips,
    ClipThreshold,
    ::testing::Values (
        ThresholdCase { "JustBelow", 0.9989f, false },
        ThresholdCase { "AtTheThreshold", 0.999f, true },
        ThresholdCase { "NegativeFullScale", -1.0f, true },
        ThresholdCase { "Overload", 3.0f, true }),
    CaseName {});

TEST (Clips, LatchHoldsUntilResetAndAClipAfterTheResetLatchesAgain)
{
    ClipRig rig;
    rig.block (1, 1.0f);
    rig.block (1, 1.0f);
    rig.block();
    EXPECT_TRUE (rig.clips.isLatched (1));
    EXPECT_EQ (rig.reports, juce::StringArray ("1:on")); // reported once, held through quiet blocks

    rig.clips.reset (1);
    rig.clips.reset (1);
    rig.block();
    EXPECT_FALSE (rig.clips.isLatched (1));
    EXPECT_EQ (rig.reports, juce::StringArray ({ "1:on", "1:off" }));

    rig.block (1, -1.0f);
    EXPECT_TRUE (rig.clips.isLatched (1));
    EXPECT_EQ (rig.reports, juce::StringArray ({ "1:on", "1:off", "1:on" }));
}

TEST (Clips, AResetDropsAClipNotYetTakenAndResetAllReportsEachLatchedInput)
{
    ClipRig rig;
    rig.block (0, 1.0f);
    rig.block (3, 1.0f);

    // Raised by the callback, not yet polled: the reset comes later and wins.
    rig.router.clipFlags.raise (2);
    rig.clips.reset (2);
    rig.clips.poll();
    EXPECT_EQ (rig.clips.getLatched(), (juce::Array<int> { 0, 3 }));

    rig.reports.clear();
    rig.clips.resetAll();
    EXPECT_EQ (rig.reports, juce::StringArray ({ "0:off", "3:off" }));
    EXPECT_TRUE (rig.clips.getLatched().isEmpty());
}
} // namespace
