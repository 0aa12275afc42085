#include "audio/AudioRouter.h"
#include "diagnostics/ErrorHandler.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
struct SetterCase
{
    const char* name;
    std::function<void (AudioRouter&)> set;
    std::function<juce::String (const AudioRouter&)> read;
    const char* expectedValue;
    const char* expectedLog; // empty when the value is accepted

    friend void PrintTo (const SetterCase& c, std::ostream* os) { *os << c.name; }
};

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
    router.setSelectedInputChannel (3);
    router.setSelectedOutputPair (2);
    router.setGain (0.5f);

    LogCapture log;
    c.set (router);

    EXPECT_EQ (c.read (router), c.expectedValue);

    if (juce::String (c.expectedLog).isEmpty())
        EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
    else
        EXPECT_EQ (log.lines(), juce::StringArray (c.expectedLog));
}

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

TEST (AudioRouter, StartsWithNothingSelectedPairZeroUnityGainAndNoTone)
{
    const AudioRouter router;
    EXPECT_EQ (router.getSelectedInputChannel(), -1);
    EXPECT_EQ (router.getSelectedOutputPair(), 0);
    EXPECT_EQ (router.getGain(), 1.0f);
    EXPECT_FALSE (router.isTestToneEnabled());
    EXPECT_EQ (router.sampleRate.load(), 44100.0);
}

TEST (AudioRouter, TestToneToggleRestartsThePhaseAndLogsEachChange)
{
    AudioRouter router;
    LogCapture log;

    EXPECT_TRUE (router.toggleTestTone());
    router.testTonePhase.store (1.25);
    EXPECT_FALSE (router.toggleTestTone());
    EXPECT_EQ (router.testTonePhase.load(), 1.25); // kept while off
    EXPECT_TRUE (router.toggleTestTone());
    EXPECT_EQ (router.testTonePhase.load(), 0.0);

    EXPECT_EQ (log.lines(), juce::StringArray ({ "Test tone started (440 Hz)", "Test tone stopped", "Test tone started (440 Hz)" }));
}
} // namespace
