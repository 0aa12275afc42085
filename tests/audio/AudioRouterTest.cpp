/*
 * Checks AudioRouter from two sides. A table of cases drives each range-checked setter once and
 * compares the value read back, and any warning logged, against fixed strings. A Listener feeds
 * constant-level blocks through an AudioBlockProcessor bound to the router to hear what a user
 * would. Every table case starts from input 3, pair 2 and gain 0.5, so a refused value shows that
 * the old one was kept.
 */
#include "audio/AudioRouter.h"
#include "audio/AudioBlockProcessor.h"
#include "diagnostics/ErrorHandler.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// One row of the setter table: set applies a single setter, read turns the matching getter into
// text, and both expected strings are compared verbatim, so a change to the log wording fails
// here.
struct SetterCase
{
    const char* name;
    std::function<void (AudioRouter&)> set;
    std::function<juce::String (const AudioRouter&)> read;
    const char* expectedValue;
    const char* expectedLog; // empty when the value is accepted

    friend void PrintTo (const SetterCase& c, std::ostream* os) { *os << c.name; }
};

// Getters become juce::String so every row compares against a plain literal; 0.5f reads as "0.5"
// and 10.0f as "10".
juce::String channelOf (const AudioRouter& r) { return juce::String (r.getSelectedInputChannel()); }
juce::String pairOf (const AudioRouter& r) { return juce::String (r.getSelectedOutputPair()); }
juce::String gainOf (const AudioRouter& r) { return juce::String (r.getGain()); }

class AudioRouterSetters : public ::testing::TestWithParam<SetterCase>
{
};

TEST_P (AudioRouterSetters, AcceptInRangeValuesAndRefuseOthersKeepingTheOldOne)
{
    const auto& c = GetParam();
    AudioRouter router;
    // Non-default starting values: a refused setter must leave exactly these, which is why the
    // refused rows expect 3, 2 and 0.5.
    router.setSelectedInputChannel (3);
    router.setSelectedOutputPair (2);
    router.setGain (0.5f);

    // Capture begins after the baseline setters, so only the setter under test can add lines.
    LogCapture log;
    c.set (router);

    EXPECT_EQ (c.read (router), c.expectedValue);

    // An accepted value must log nothing at all, and a refused one exactly its one warning line.
    if (juce::String (c.expectedLog).isEmpty())
        EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
    else
        EXPECT_EQ (log.lines(), juce::StringArray (c.expectedLog));
}

// Bounds as the rows pin them: input -1 (no selection) and any non-negative channel, even 500, are
// taken; pairs are taken from 0 up; gain from 0 to 10 inclusive. Input -2, pair -1 and gain 10.5,
// -0.25 and NaN are refused, and NaN prints as "nan" in the warning.
INSTANTIATE_TEST_SUITE_P (
    Ranges,
    AudioRouterSetters,
    ::testing::Values (
        SetterCase { "ChannelMinusOneClearsTheSelection", [] (AudioRouter& r)
                     { r.setSelectedInputChannel (-1); },
                     channelOf,
                     "-1",
                     "" },
        SetterCase { "ChannelWithoutUpperBound", [] (AudioRouter& r)
                     { r.setSelectedInputChannel (500); },
                     channelOf,
                     "500",
                     "" },
        SetterCase { "ChannelMinusTwoRefused", [] (AudioRouter& r)
                     { r.setSelectedInputChannel (-2); },
                     channelOf,
                     "3",
                     "[Audio] [WARNING] Invalid input channel: -2" },
        SetterCase { "PairZero", [] (AudioRouter& r)
                     { r.setSelectedOutputPair (0); },
                     pairOf,
                     "0",
                     "" },
        SetterCase { "PairMinusOneRefused", [] (AudioRouter& r)
                     { r.setSelectedOutputPair (-1); },
                     pairOf,
                     "2",
                     "[Audio] [WARNING] Invalid output pair: -1" },
        SetterCase { "GainTen", [] (AudioRouter& r)
                     { r.setGain (10.0f); },
                     gainOf,
                     "10",
                     "" },
        SetterCase { "GainZero", [] (AudioRouter& r)
                     { r.setGain (0.0f); },
                     gainOf,
                     "0",
                     "" },
        SetterCase { "GainTenAndAHalfRefused", [] (AudioRouter& r)
                     { r.setGain (10.5f); },
                     gainOf,
                     "0.5",
                     "[Audio] [WARNING] Invalid gain value: 10.5 (must be 0-10)" },
        SetterCase { "NegativeGainRefused", [] (AudioRouter& r)
                     { r.setGain (-0.25f); },
                     gainOf,
                     "0.5",
                     "[Audio] [WARNING] Invalid gain value: -0.25 (must be 0-10)" },
        SetterCase { "NaNGainRefused", [] (AudioRouter& r)
                     { r.setGain (std::numeric_limits<float>::quiet_NaN()); },
                     gainOf,
                     "0.5",
                     "[Audio] [WARNING] Invalid gain value: nan (must be 0-10)" }),
    CaseName {});

//==============================================================================
/** What a user hears from the router: one block of four outputs through the callback,
    input i at the constant level 0.1 * (i + 1). */
struct Listener
{
    explicit Listener (AudioRouter& routerToHear)
        : router (routerToHear)
    {
        router.sampleRate = 48000.0;
    }

    juce::AudioBuffer<float> hear()
    {
        // Four outputs of 256 samples; channel ch is filled with 0.1 * (ch + 1), so inputs read
        // 0.1, 0.2, 0.3 and 0.4 and any routed level identifies its source.
        juce::AudioBuffer<float> buffer (4, 256);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f * (float) (ch + 1), buffer.getNumSamples());

        processor.process (juce::AudioSourceChannelInfo (buffer));
        return buffer;
    }

    /** A block heard once a change has had 50 ms to fade in. */
    juce::AudioBuffer<float> hearSettled()
    {
        // Ten blocks in all, 2560 samples or about 53 ms at 48 kHz, which covers the 50 ms fade;
        // only the last block is returned.
        for (int k = 0; k < 9; ++k)
            hear();

        return hear();
    }

    AudioRouter& router;
    std::atomic<int> currentOutputPair { 0 };
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    // Declared last so the router, pair, exchange and maps it is handed references to are
    // constructed first.
    AudioBlockProcessor processor { router, currentOutputPair, exchange, maps };
};

// Before any choice every output is silent; after input 2 (level 0.3) is chosen, outputs 0 and 1
// must settle at 0.3 at unity gain. Min equal to max shows no ramp is still moving, and outputs 2
// and 3 stay silent.
TEST (AudioRouter, AFreshRouterIsSilentUntilAnInputIsChosenThenPlaysItOnTheFirstPairAtUnityGain)
{
    AudioRouter router;
    Listener listener (router);

    const auto silence = listener.hear();
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (silence.getMagnitude (ch, 0, 256), 0.0f) << "output " << ch << " before any choice";

    router.setSelectedInputChannel (2);
    const auto heard = listener.hearSettled();

    for (const auto ch : { 0, 1 })
    {
        const auto range = heard.findMinMax (ch, 0, 256);
        EXPECT_FLOAT_EQ (range.getStart(), 0.3f) << "output " << ch;
        EXPECT_FLOAT_EQ (range.getEnd(), 0.3f) << "output " << ch;
    }

    for (const auto ch : { 2, 3 })
        EXPECT_EQ (heard.getMagnitude (ch, 0, 256), 0.0f) << "output " << ch;
}

TEST (AudioRouter, TheTestToneStartsFromTheSameSampleEachTimeItIsSwitchedOnAndLogsEachChange)
{
    AudioRouter router;
    Listener listener (router);
    LogCapture log;

    EXPECT_TRUE (router.toggleTestTone());
    const auto first = listener.hear();
    const auto later = listener.hear();
    ASSERT_GT (first.getMagnitude (0, 0, 256), 0.2f) << "no tone on the first pair";

    // Turning the tone off returns false, and the very next block is already silent on output 0.
    EXPECT_FALSE (router.toggleTestTone());
    EXPECT_EQ (listener.hear().getMagnitude (0, 0, 256), 0.0f) << "the tone goes on while off";

    EXPECT_TRUE (router.toggleTestTone());
    const auto again = listener.hear();

    // Switched on again it begins as it began, not where it stopped.
    auto differsFromLater = false;
    // Every sample of the restarted block must equal the first block on both sides. The later
    // block must differ from the first by more than 1e-3 somewhere; otherwise a tone that repeated
    // every block would pass the match without any restart.
    for (int k = 0; k < 256; ++k)
    {
        for (const auto ch : { 0, 1 })
            ASSERT_FLOAT_EQ (again.getSample (ch, k), first.getSample (ch, k)) << "output " << ch << ", sample " << k;

        differsFromLater = differsFromLater || std::abs (later.getSample (0, k) - first.getSample (0, k)) > 1.0e-3f;
    }
    EXPECT_TRUE (differsFromLater) << "the second block repeats the first: the tone does not run on";

    // Only lines starting with "Test tone " are compared, so other log output does not disturb the
    // sequence.
    juce::StringArray toggles;
    for (const auto& line : log.lines())
        if (line.startsWith ("Test tone "))
            toggles.add (line);

    EXPECT_EQ (toggles, juce::StringArray ({ "Test tone started (440 Hz)", "Test tone stopped", "Test tone started (440 Hz)" }));
}
} // namespace
