/*
 * Checks one block callback at a time: how the selected input is copied to an output pair at the
 * gain, which level words it raises for strips, track items and the output, how the output stage
 * limits overloads and zeroes non-finite samples, and how the test tone is written. BlockFixture
 * owns the buffer, router, exchanges and processor. Each test sets router fields or the current
 * pair, calls run one or more times, then reads buffer samples or level words. Because run
 * rewrites the buffer in place, tests that run again or compare against raw input refill it or
 * keep a second fixture.
 */
#include "audio/AudioBlockProcessor.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

namespace
{
/** A block of audio whose channel i holds a ramp unique to i, the routing state
    and the level words the callback raises: the callback's whole world. */
struct BlockFixture
{
    // The buffer is filled before the targets are published, and strips go into a deque so the
    // references handed to addStrip stay valid as emplace_back adds more; no track items or
    // tracksActive flag are set here.
    BlockFixture (int numChannels, int numSamples, int numStrips = 0)
        : buffer (numChannels, numSamples)
    {
        fill();
        LevelTargets targets;

        for (int i = 0; i < numStrips; ++i)
            targets.addStrip (strips.emplace_back());

        targets.output = &output;
        exchange.publish (targets);
    }

    // At any given k the channels differ by exactly 0.01, so a routed sample shows its source:
    // channel 2 at k 5 is 0.03 + 0.005 = 0.035.
    static float inputSample (int channel, int k) { return 0.01f * (float) (channel + 1) + 0.001f * (float) k; }

    // Restores the ramps; a test that runs a second block must call this first, because the
    // previous run left routed output in the buffer.
    void fill()
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int k = 0; k < buffer.getNumSamples(); ++k)
                buffer.setSample (ch, k, inputSample (ch, k));
    }

    // The info spans the whole buffer, so every channel and sample goes through the processor.
    void run() { processor.process (juce::AudioSourceChannelInfo (buffer)); }

    juce::AudioBuffer<float> buffer;
    AudioRouter router;
    std::atomic<int> currentOutputPair { 0 };
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    std::deque<LevelWord> strips;
    LevelWord output;
    // Declared last so every member it takes by reference is constructed before it.
    AudioBlockProcessor processor { router, currentOutputPair, exchange, maps };
};

//==============================================================================
struct RoutingCase
{
    const char* name;
    int numChannels;
    // -1 selects no input.
    int channel;
    // Pair p stands for output channels 2p and 2p+1, as the table's expectations show.
    int pair;
    float gain;
    std::vector<int> expectedSource; // per output channel: the input copied there, or -1 for silence

    friend void PrintTo (const RoutingCase& c, std::ostream* os) { *os << c.name; }
};

class Routing : public ::testing::TestWithParam<RoutingCase>
{
};

// Every output sample must be either the source ramp times the gain or exact silence, checked
// channel by channel.
TEST_P (Routing, CopiesTheChannelToThePairAtTheGainAndSilencesTheRest)
{
    const auto& c = GetParam();
    BlockFixture f (c.numChannels, 64);
    f.router.setSelectedInputChannel (c.channel);
    f.router.setSelectedOutputPair (c.pair);
    f.router.setGain (c.gain);

    f.run();

    ASSERT_EQ ((int) c.expectedSource.size(), c.numChannels);

    for (int ch = 0; ch < c.numChannels; ++ch)
    {
        for (int k = 0; k < 64; ++k)
        {
            const auto source = c.expectedSource[(size_t) ch];
            // For ChannelZeroToPairOne on channel 2 at k 5: (0.01 + 0.005) × 0.5 = 0.0075.
            const auto expected = source < 0 ? 0.0f : BlockFixture::inputSample (source, k) * c.gain;
            ASSERT_FLOAT_EQ (f.buffer.getSample (ch, k), expected) << "channel " << ch << " sample " << k;
        }
    }
}

// PairRightChannelOneTooFar needs channels 4 and 5 of a 5-channel buffer, so nothing is written at
// all; GainZeroSilencesThePair keeps source 0 so the expected value comes from the multiplication
// by 0.
INSTANTIATE_TEST_SUITE_P (
    Table,
    Routing,
    ::testing::Values (
        RoutingCase { "NothingSelected", 4, -1, 0, 1.0f, { -1, -1, -1, -1 } },
        RoutingCase { "ChannelOneToPairZeroKeepsItsOwnSamples", 4, 1, 0, 2.0f, { 1, 1, -1, -1 } },
        RoutingCase { "ChannelZeroToPairOne", 6, 0, 1, 0.5f, { -1, -1, 0, 0, -1, -1 } },
        RoutingCase { "ChannelTwoToPairOneIsItsOwnLeft", 4, 2, 1, 3.0f, { -1, -1, 2, 2 } },
        RoutingCase { "PairRightChannelOneTooFar", 5, 0, 2, 1.0f, { -1, -1, -1, -1, -1 } },
        RoutingCase { "ChannelBeyondTheBuffer", 4, 4, 0, 1.0f, { -1, -1, -1, -1 } },
        RoutingCase { "GainZeroSilencesThePair", 2, 0, 0, 0.0f, { 0, 0 } },
        RoutingCase { "GainTen", 2, 1, 0, 10.0f, { 1, 1 } }),
    CaseName {});

// Doubling INT_MAX to find the pair's left channel does not fit in an int; the expected result is
// silence everywhere and an untouched output level.
TEST (Routing, AHugePairRoutesNothingInsteadOfOverflowing)
{
    BlockFixture f (4, 16);
    f.router.setSelectedInputChannel (0);
    f.router.setSelectedOutputPair (std::numeric_limits<int>::max());
    // Both the router's pair and the current pair are set, so neither path through the processor
    // sees a valid pair.
    f.currentOutputPair = std::numeric_limits<int>::max();

    f.run();

    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (f.buffer.getMagnitude (ch, 0, 16), 0.0f);
    EXPECT_EQ (f.output.peek(), 0.0f);
}

// Routing silent input must leave the buffer's cleared flag set, so code that skips cleared
// buffers still skips it.
TEST (Routing, ABufferMarkedClearStaysClear)
{
    BlockFixture f (4, 16);
    f.buffer.clear();
    f.router.setSelectedInputChannel (0);

    f.run();

    EXPECT_TRUE (f.buffer.hasBeenCleared());
}

//==============================================================================
TEST (Levels, RmsOfKnownSignals)
{
    // Alternating ±0.5 squares to 0.25 on every sample, so the RMS is 0.5.
    const float constant[] = { 0.5f, -0.5f, 0.5f, -0.5f };
    EXPECT_FLOAT_EQ (AudioBlockProcessor::computeRms (constant, 4), 0.5f);

    std::vector<float> sine (480);
    for (size_t k = 0; k < sine.size(); ++k)
        sine[k] = (float) std::sin (juce::MathConstants<double>::twoPi * (double) k / 48.0);
    EXPECT_NEAR (AudioBlockProcessor::computeRms (sine.data(), (int) sine.size()), 1.0f / std::sqrt (2.0f), 1.0e-5f);

    // No samples gives NaN, which raise is later shown to ignore.
    EXPECT_TRUE (std::isnan (AudioBlockProcessor::computeRms (constant, 0)));
}

// raise keeps the maximum seen, skips NaN, and take returns the value and resets it to 0.
TEST (Levels, RaisingKeepsTheLargestAndIgnoresNaN)
{
    LevelWord word;
    word.raise (0.25f);
    word.raise (0.125f);
    word.raise (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (word.peek(), 0.25f);
    word.raise (0.5f);
    EXPECT_EQ (word.take(), 0.5f);
    EXPECT_EQ (word.peek(), 0.0f);
}

TEST (Levels, StripsSeeTheRawInputsAndTheOutputSeesTheRoutedLeftChannelAfterGain)
{
    // Channel 3 has no strip, so the extra input is simply not metered.
    BlockFixture f (4, 32, 3); // fewer strips than channels
    f.router.setSelectedInputChannel (3);
    f.router.setSelectedOutputPair (1);
    f.currentOutputPair = 1;
    f.router.setGain (2.0f);

    // An untouched copy of the ramps, needed because run overwrites f.buffer with the routed
    // output.
    BlockFixture reference (4, 32);
    f.run();

    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ (f.strips[(size_t) i].peek(),
                         AudioBlockProcessor::computeRms (reference.buffer.getReadPointer (i), 32));

    // The output word gets the left channel after gain, which here is input 3 times 2.
    EXPECT_FLOAT_EQ (f.output.peek(), 2.0f * AudioBlockProcessor::computeRms (reference.buffer.getReadPointer (3), 32));
}

// Track items are fed only while the tracksActive flag reads true; strips are fed either way.
TEST (Levels, TrackItemsReceiveLevelsOnlyWhileTheTabIsShown)
{
    BlockFixture f (2, 32);
    std::atomic<bool> shown { false };
    LevelWord strip, item;
    LevelTargets targets;
    targets.addStrip (strip);
    targets.addTrackItem (item);
    targets.tracksActive = &shown;
    f.exchange.publish (targets);

    f.run();
    EXPECT_GT (strip.peek(), 0.0f);
    EXPECT_EQ (item.peek(), 0.0f);

    shown = true;
    // Refilled so the second run meters the same ramps as the first.
    f.fill();
    f.run();
    EXPECT_FLOAT_EQ (item.peek(), strip.peek());
}

TEST (Levels, AnEmptyBlockChangesNoLevelAndWritesNoTone)
{
    // Zero samples: the level words and the tone phase must keep their earlier values.
    BlockFixture f (2, 0, 2);
    f.strips[0].raise (0.125f);
    f.router.toggleTestTone();

    f.run();

    EXPECT_EQ (f.strips[0].peek(), 0.125f);
    EXPECT_EQ (f.strips[1].peek(), 0.0f);
    EXPECT_EQ (f.router.testTonePhase.load(), 0.0);
}

//==============================================================================
TEST (OutputStageLast, AnOverloadAndNonFiniteInputsLeaveAsFullScaleAndSilence)
{
    // +12 dB is a gain of about 3.98, so inputs of ±1 leave at ±1 after limiting.
    BlockFixture f (4, 40);
    const auto gain = juce::Decibels::decibelsToGain (12.0f);

    for (int k = 0; k < 40; ++k)
        f.buffer.setSample (1, k, k % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : (k % 3 == 1 ? 1.0f : -1.0f));

    // k 38 would be -1 by the pattern; infinity there must also leave as 0.
    f.buffer.setSample (1, 38, std::numeric_limits<float>::infinity());
    f.router.setSelectedInputChannel (1);
    f.router.setSelectedOutputPair (1);
    f.router.setGain (gain);

    f.run();

    // Channels 2 and 3 are pair 1.
    for (int ch : { 2, 3 })
    {
        for (int k = 0; k < 40; ++k)
        {
            const auto expected = (k % 3 == 0 || k == 38) ? 0.0f : (k % 3 == 1 ? 1.0f : -1.0f);
            ASSERT_EQ (f.buffer.getSample (ch, k), expected) << "channel " << ch << " sample " << k;
        }
    }
}

/** The message thread moves the pair while a block is between routing and the
    output stage: the block was gained for the pair it left. */
struct PairChangeCase
{
    const char* name;
    int pairBefore, pairAfter;

    friend void PrintTo (const PairChangeCase& c, std::ostream* os) { *os << c.name; }
};

class APairChangeMidBlock : public ::testing::TestWithParam<PairChangeCase>
{
};

// The hook moves the pair after routing, so the output stage sees a pair that was never gained and
// one that was; every channel must still be finite and within ±1.
TEST_P (APairChangeMidBlock, LeavesEveryOutputSampleFiniteAndWithinFullScale)
{
    const auto& c = GetParam();
    BlockFixture f (6, 40);

    for (int k = 0; k < 40; ++k)
        f.buffer.setSample (0, k, k % 4 == 0 ? std::numeric_limits<float>::quiet_NaN() : (k % 4 == 1 ? std::numeric_limits<float>::infinity() : 0.5f));

    f.router.setSelectedInputChannel (0);
    f.router.setSelectedOutputPair (c.pairBefore);
    f.currentOutputPair = c.pairBefore;
    f.router.setGain (10.0f); // +20 dB: 0.5 leaves at 5.0 unless limited

    f.processor.onBeforeOutputStage = [&f, &c]
    {
        // Written straight to the field, not through setSelectedOutputPair, as a concurrent writer
        // would.
        f.router.selectedOutputPair = c.pairAfter;
        f.currentOutputPair = c.pairAfter;
    };

    f.run();

    for (int ch = 0; ch < 6; ++ch)
    {
        for (int k = 0; k < 40; ++k)
        {
            const auto x = f.buffer.getSample (ch, k);
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= 1.0f) << "channel " << ch << " sample " << k << ": " << x;
        }
    }

    // Sample 2 is 0.5 by the pattern; ×10 gives 5.0, which must be limited to 1.0 rather than
    // dropped.
    EXPECT_EQ (f.buffer.getSample (2 * c.pairBefore, 2), 1.0f) << "the routed pair was limited, not silenced";
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    APairChangeMidBlock,
    ::testing::Values (
        PairChangeCase { "ToAHigherPair", 0, 2 },
        PairChangeCase { "ToALowerPair", 2, 1 },
        PairChangeCase { "ToAPairTheDeviceLacks", 1, 7 }),
    CaseName {});

//==============================================================================
float expectedTone (int k)
{
    // A 440 Hz sine at 0.3 amplitude and 48 kHz, with k counted from the moment the tone starts.
    return (float) (std::sin (juce::MathConstants<double>::twoPi * 440.0 * k / 48000.0) * (double) 0.3f);
}

// Routing and tone go to different pairs here; the tone on channels 2 and 3 must ignore the gain
// of 5, and block × 100 + k checks the phase carries across blocks.
TEST (TestTone, FollowsTheSineOnBothChannelsOfTheCurrentPairUnscaledAndAcrossBlocks)
{
    BlockFixture f (4, 100);
    f.router.sampleRate = 48000.0;
    f.router.setGain (5.0f);
    f.router.setSelectedInputChannel (0);
    f.router.setSelectedOutputPair (0); // routing follows the router's pair ...
    f.currentOutputPair = 1; // ... the tone follows the current pair
    f.router.toggleTestTone();

    for (int block = 0; block < 3; ++block)
    {
        f.fill();
        f.run();

        for (int k = 0; k < 100; ++k)
        {
            ASSERT_NEAR (f.buffer.getSample (2, k), expectedTone (block * 100 + k), 1.0e-5f) << "block " << block;
            ASSERT_EQ (f.buffer.getSample (3, k), f.buffer.getSample (2, k));
        }
    }

    // Channel 0 still carries the routed input at gain 5.
    EXPECT_FLOAT_EQ (f.buffer.getSample (0, 10), 5.0f * BlockFixture::inputSample (0, 10));
}

// Toggling off must reset the phase, so the third block starts from expectedTone (0).
TEST (TestTone, SwitchingOffAndOnRestartsAtPhaseZero)
{
    BlockFixture f (2, 64);
    f.router.sampleRate = 48000.0;
    f.router.toggleTestTone();
    f.run();
    f.router.toggleTestTone();
    f.run();
    EXPECT_EQ (f.buffer.getMagnitude (0, 0, 64), 0.0f); // off: routing silences the pair

    f.router.toggleTestTone();
    f.run();

    for (int k = 0; k < 64; ++k)
        ASSERT_NEAR (f.buffer.getSample (0, k), expectedTone (k), 1.0e-5f);
}

// The output word must stay 0 while the tone plays.
TEST (TestTone, TheOutputLevelNeverSeesTheTone)
{
    BlockFixture f (2, 64);
    f.router.toggleTestTone();
    f.run();
    EXPECT_EQ (f.output.peek(), 0.0f);
}

// Pair 1 is beyond a 2-channel buffer; across three runs, an off-and-on toggle and a move to pair
// 0, the channel line and the error line must each be logged only once.
TEST (TestTone, LogsItsChannelsOnceAndAnOutOfBoundsPairOncePerProcess)
{
    LogCapture log;
    BlockFixture f (2, 16);
    f.currentOutputPair = 1;
    f.router.toggleTestTone();

    f.run();
    f.router.toggleTestTone();
    f.router.toggleTestTone();
    f.run();
    f.currentOutputPair = 0;
    f.run();

    EXPECT_EQ (log.count ("TEST TONE: Writing to channels 2 and 3 (pair 1), buffer has 2 channels"), 1);
    EXPECT_EQ (log.count ("TEST TONE ERROR: Channels 2/3 out of bounds (buffer has 2 channels)"), 1);
    EXPECT_EQ (log.lines().size(), 2 + 3); // plus the three toggle lines
    EXPECT_GT (f.buffer.getMagnitude (0, 0, 16), 0.0f); // pair 0 plays once it is in range
}
} // namespace
