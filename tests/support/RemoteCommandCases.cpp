/*
 * Builds the shared table of remote-command cases that tests run against a ControllerRig. Each
 * case has a name, an incoming message, the exact replies expected, written as "address type
 * value" texts with floats to three decimals, and optionally a check of the rig's state
 * afterwards. The cases fix accepted values, range limits and type rules. Whole floats, 64-bit
 * ints and doubles are accepted where an int is asked for. Fractions, NaN and strings are refused.
 * A message without an argument asks for the current state. The argument overloads at the end turn
 * literal values into RemoteArgument of the matching type.
 */
#include "support/RemoteCommandCases.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// This forces a 64-bit int argument. For example, h (4) selects channel 4 (index 3), while
// 4294967299, which is beyond the 32-bit range and would become 3 if cut to 32 bits, must give the
// range error instead.
RemoteArgument h (juce::int64 v) { return RemoteArgument::int64 (v); }
// This forces a double argument. For example, d (5.0) selects channel 5, d (-0.0) counts as 0 and
// deselects, and d (2.25) gets the type error.
RemoteArgument d (double v) { return RemoteArgument::float64 (v); }
// NaN is refused with the type error for /channel/select and the range error for /output/gain/db.
const auto notANumber = std::numeric_limits<double>::quiet_NaN();

// This checks that the channel model and the router agree on the 0-based index. For example,
// selecting channel 3 gives index 2, selecting 0 gives -1, and the cases expect Previous to land
// on index 7, the last of the rig's eight inputs.
const auto selected = [] (int index)
{ return [index] (const ControllerRig& r)
  { EXPECT_EQ (r.channels.getSelectedIndex(), index); EXPECT_EQ (r.router.getSelectedInputChannel(), index); }; };
// A link is checked both where it is stored and in the router. A linked odd input takes the next
// input as its right side, and an unlinked one takes itself. For example, /channel/3/link 1 stores
// a link at index 2 whose right input is 3.
const auto linkedAt = [] (int index, bool linked)
{ return [index, linked] (const ControllerRig& r)
  { EXPECT_EQ (r.channels.isLinkStored (index), linked); EXPECT_EQ (r.router.rightInputFor (index), linked ? index + 1 : index); }; };
} // namespace

// The table is a function-local static, so it is built once on first call and the returned
// reference stays valid for the rest of the run.
const std::vector<RemoteCommandCase>& remoteCommandCases()
{
    // Gain cases pin the conversions: -100 dB reads back as linear 0 and +20 dB as 10, linear 0
    // answers -100.000 and linear 1 answers 0.000, and a refused linear 10.5 leaves the gain at 1.
    // Trim -6 dB gives about 0.5012 on A and leaves B at 1. A whole float out of range, such as
    // mute 2.0, gets the range error, not the type error. A clip reset of an unlatched channel
    // expects no reply, and /status/selected-output-pair ignores its 99.
    static const std::vector<RemoteCommandCase> cases {
        RemoteCommandCase { "Ping", message ("/ping", 1, 2), { "/pong" } },
        RemoteCommandCase { "SelectChannel", message ("/channel/select", 3), { "/status/selected-channel i 3" }, selected (2) },
        RemoteCommandCase { "SelectZeroDeselects", message ("/channel/select", 0), { "/status/selected-channel i 0" }, selected (-1) },
        RemoteCommandCase { "SelectTooHigh", message ("/channel/select", 129), { "/error s Channel out of range (0 = deselect, 1-128 = channels)" }, selected (-1) },
        RemoteCommandCase { "SelectNegative", message ("/channel/select", -1), { "/error s Channel out of range (0 = deselect, 1-128 = channels)" } },
        RemoteCommandCase { "SelectWithAFloat", message ("/channel/select", 3.0f), { "/status/selected-channel i 3" }, selected (2) },
        RemoteCommandCase { "SelectWithAnInt64", message ("/channel/select", h (4)), { "/status/selected-channel i 4" }, selected (3) },
        RemoteCommandCase { "SelectWithADouble", message ("/channel/select", d (5.0)), { "/status/selected-channel i 5" }, selected (4) },
        RemoteCommandCase { "SelectWithNegativeZero", message ("/channel/select", d (-0.0)), { "/status/selected-channel i 0" }, selected (-1) },
        RemoteCommandCase { "SelectWithAFraction", message ("/channel/select", 2.5f), { "/error s /channel/select requires int argument" }, selected (-1) },
        RemoteCommandCase { "SelectWithADoubleFraction", message ("/channel/select", d (2.25)), { "/error s /channel/select requires int argument" } },
        RemoteCommandCase { "SelectWithNaN", message ("/channel/select", d (notANumber)), { "/error s /channel/select requires int argument" } },
        RemoteCommandCase { "SelectWithInfinity", message ("/channel/select", std::numeric_limits<float>::infinity()), { "/error s /channel/select requires int argument" } },
        RemoteCommandCase { "SelectWithAWholeFloatTooHigh", message ("/channel/select", 200.0f), { "/error s Channel out of range (0 = deselect, 1-128 = channels)" } },
        RemoteCommandCase { "SelectWithAnInt64BeyondInt32", message ("/channel/select", h (4294967299LL)), { "/error s Channel out of range (0 = deselect, 1-128 = channels)" }, selected (-1) },
        RemoteCommandCase { "SelectWithTwoInts", message ("/channel/select", 3, 4), { "/error s /channel/select requires int argument" } },
        RemoteCommandCase { "Next", message ("/channel/select/next"), { "/status/selected-channel i 1" }, selected (0) },
        RemoteCommandCase { "Previous", message ("/channel/select/previous"), { "/status/selected-channel i 8" }, selected (7) },
        RemoteCommandCase { "Rename", message ("/channel/3/name", juce::String ("  Vox\tLead\n ")), { "/channel/3/name s VoxLead" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.channels.getShownName (2), "VoxLead"); EXPECT_EQ (r.setup.trackNames.at (2), "VoxLead"); } },
        RemoteCommandCase { "RenameChannelZero", message ("/channel/0/name", juce::String ("x")), { "/error s Invalid channel for name (use 1-128)" } },
        RemoteCommandCase { "RenameChannel129", message ("/channel/129/name", 5), { "/error s Invalid channel for name (use 1-128)" } },
        RemoteCommandCase { "RenameWithAnInt", message ("/channel/3/name", 5), { "/error s /channel/<n>/name requires string argument" } },
        RemoteCommandCase { "PairSixtyThree", message ("/output/pair", 63), { "/status/selected-output-pair i 63" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.router.getSelectedOutputPair(), 63); } },
        RemoteCommandCase { "PairSixtyFour", message ("/output/pair", 64), { "/error s Output pair out of range (0-63)" } },
        RemoteCommandCase { "PairWithAFloat", message ("/output/pair", 2.0f), { "/status/selected-output-pair i 2" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.router.getSelectedOutputPair(), 2); } },
        RemoteCommandCase { "PairWithAnInt64", message ("/output/pair", h (5)), { "/status/selected-output-pair i 5" } },
        RemoteCommandCase { "PairWithADoubleTooHigh", message ("/output/pair", d (64.0)), { "/error s Output pair out of range (0-63)" } },
        RemoteCommandCase { "PairWithAFraction", message ("/output/pair", d (1.5)), { "/error s /output/pair requires int argument" } },
        RemoteCommandCase { "PairWithAString", message ("/output/pair", juce::String ("1")), { "/error s /output/pair requires int argument" } },
        RemoteCommandCase { "GainDbFloor", message ("/output/gain/db", -100.0f), { "/status/gain f -100.000" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.router.getGain(), 0.0f); } },
        RemoteCommandCase { "GainDbTop", message ("/output/gain/db", 20.0f), { "/status/gain f 20.000" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.router.getGain(), 10.0f); } },
        RemoteCommandCase { "GainDbTooLow", message ("/output/gain/db", -100.5f), { "/error s Gain out of range (-100 to +20 dB)" } },
        RemoteCommandCase { "GainDbTooHigh", message ("/output/gain/db", 20.5f), { "/error s Gain out of range (-100 to +20 dB)" } },
        RemoteCommandCase { "GainDbWithAnInt", message ("/output/gain/db", 3), { "/status/gain f 3.000" } },
        RemoteCommandCase { "GainDbWithAnInt64", message ("/output/gain/db", h (-6)), { "/status/gain f -6.000" } },
        RemoteCommandCase { "GainDbWithADouble", message ("/output/gain/db", d (-6.5)), { "/status/gain f -6.500" } },
        RemoteCommandCase { "GainDbWithAnIntTooHigh", message ("/output/gain/db", 21), { "/error s Gain out of range (-100 to +20 dB)" } },
        RemoteCommandCase { "GainDbWithNaN", message ("/output/gain/db", d (notANumber)), { "/error s Gain out of range (-100 to +20 dB)" } },
        RemoteCommandCase { "GainDbWithAString", message ("/output/gain/db", juce::String ("3")), { "/error s /output/gain/db requires float argument" } },
        RemoteCommandCase { "GainLinearZero", message ("/output/gain/linear", 0.0f), { "/status/gain f -100.000" } },
        RemoteCommandCase { "GainLinearUnity", message ("/output/gain/linear", 1.0f), { "/status/gain f 0.000" } },
        RemoteCommandCase { "GainLinearWithAnInt", message ("/output/gain/linear", 1), { "/status/gain f 0.000" } },
        RemoteCommandCase { "GainLinearWithADouble", message ("/output/gain/linear", d (1.0)), { "/status/gain f 0.000" } },
        RemoteCommandCase { "GainLinearWithAnInt64TooHigh", message ("/output/gain/linear", h (11)), { "/error s Gain out of range (0.0-10.0)" } },
        RemoteCommandCase { "GainLinearWithInfinity", message ("/output/gain/linear", d (std::numeric_limits<double>::infinity())), { "/error s Gain out of range (0.0-10.0)" } },
        RemoteCommandCase { "GainLinearTooHigh", message ("/output/gain/linear", 10.5f), { "/error s Gain out of range (0.0-10.0)" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.router.getGain(), 1.0f); } },
        RemoteCommandCase { "DeviceKnown", message ("/device/output/select", juce::String ("Other")), { "/device/output/selected s Other" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.chosenDevices, juce::StringArray ("out:Other")); } },
        RemoteCommandCase { "DeviceUnknown", message ("/device/input/select", juce::String ("Nope")), { "/error s Device not found: Nope" }, [] (const ControllerRig& r)
                            { EXPECT_TRUE (r.chosenDevices.isEmpty()); } },
        RemoteCommandCase { "DeviceWithAnInt", message ("/device/input/select", 1), { "/error s /device/input/select requires string argument" } },
        RemoteCommandCase { "StatusChannelCount", message ("/status/channel-count"), { "/status/channel-count i 8" } },
        RemoteCommandCase { "StatusGain", message ("/status/gain"), { "/status/gain f 0.000" } },
        RemoteCommandCase { "StatusPair", message ("/status/selected-output-pair", 99), { "/status/selected-output-pair i 0" } },
        RemoteCommandCase { "StatusUnknown", message ("/status/foo"), { "/error s Unknown status query: /status/foo" } },
        RemoteCommandCase { "AddressesAreCaseSensitive", message ("/Ping"), { "/error s Unknown OSC address: /Ping" } },
        RemoteCommandCase { "NoPatternMatching", message ("/channel/select/*"), { "/error s Unknown OSC address: /channel/select/*" } },
        RemoteCommandCase { "DimOn", message ("/output/dim", 1), { "/status/dim i 1" }, [] (const ControllerRig& r)
                            { EXPECT_TRUE (r.router.isDimmed()); EXPECT_FALSE (r.router.isMuted()); } },
        RemoteCommandCase { "MuteOn", message ("/output/mute", 1), { "/status/mute i 1" }, [] (const ControllerRig& r)
                            { EXPECT_TRUE (r.router.isMuted()); EXPECT_FALSE (r.router.isDimmed()); } },
        RemoteCommandCase { "DimOffWhenOffIsAnswered", message ("/output/dim", 0), { "/status/dim i 0" } },
        RemoteCommandCase { "DimWithoutArgumentIsAQuery", message ("/output/dim"), { "/status/dim i 0" } },
        RemoteCommandCase { "MuteWithoutArgumentIsAQuery", message ("/output/mute"), { "/status/mute i 0" } },
        RemoteCommandCase { "StatusDim", message ("/status/dim"), { "/status/dim i 0" } },
        RemoteCommandCase { "StatusMute", message ("/status/mute"), { "/status/mute i 0" } },
        RemoteCommandCase { "DimWithAWholeFloat", message ("/output/dim", 1.0f), { "/status/dim i 1" }, [] (const ControllerRig& r)
                            { EXPECT_TRUE (r.router.isDimmed()); } },
        RemoteCommandCase { "DimWithAFraction", message ("/output/dim", 0.5f), { "/error s /output/dim requires int argument" } },
        RemoteCommandCase { "MuteWithAWholeFloatOutOfRange", message ("/output/mute", 2.0f), { "/error s Mute must be 0 or 1" } },
        RemoteCommandCase { "MuteWithAString", message ("/output/mute", juce::String ("1")), { "/error s /output/mute requires int argument" } },
        RemoteCommandCase { "DimWithTwoInts", message ("/output/dim", 1, 1), { "/error s /output/dim requires int argument" } },
        RemoteCommandCase { "DimTwo", message ("/output/dim", 2), { "/error s Dim must be 0 or 1" }, [] (const ControllerRig& r)
                            { EXPECT_FALSE (r.router.isDimmed()); } },
        RemoteCommandCase { "MuteMinusOne", message ("/output/mute", -1), { "/error s Mute must be 0 or 1" }, [] (const ControllerRig& r)
                            { EXPECT_FALSE (r.router.isMuted()); } },
        RemoteCommandCase { "ClipResetChannelZero", message ("/channel/0/clip/reset"), { "/error s Invalid channel for clip reset (use 1-128)" } },
        RemoteCommandCase { "ClipResetChannel129", message ("/channel/129/clip/reset"), { "/error s Invalid channel for clip reset (use 1-128)" } },
        RemoteCommandCase { "ClipResetNotANumber", message ("/channel/x/clip/reset"), { "/error s Invalid channel for clip reset (use 1-128)" } },
        RemoteCommandCase { "ClipResetOfAnUnlatchedChannelIsQuiet", message ("/channel/128/clip/reset"), {} },
        RemoteCommandCase { "StatusClippedWithNone", message ("/status/clipped"), { "/status/clipped" } },
        // The monitor section and stereo links
        RemoteCommandCase { "LinkThree", message ("/channel/3/link", 1), { "/channel/3/link i 1" }, linkedAt (2, true) },
        RemoteCommandCase { "LinkWithAWholeFloat", message ("/channel/7/link", 1.0f), { "/channel/7/link i 1" }, linkedAt (6, true) },
        RemoteCommandCase { "LinkWithoutArgumentAsks", message ("/channel/3/link"), { "/channel/3/link i 0" } },
        RemoteCommandCase { "UnlinkWhenUnlinkedIsAnswered", message ("/channel/3/link", 0), { "/channel/3/link i 0" } },
        RemoteCommandCase { "LinkAnEvenInput", message ("/channel/4/link", 1), { "/error s Only an odd input can be linked with the next one" }, linkedAt (2, false) },
        RemoteCommandCase { "LinkChannelZero", message ("/channel/0/link", 1), { "/error s Invalid channel for link (use 1-128)" } },
        RemoteCommandCase { "LinkChannel129", message ("/channel/129/link", 1), { "/error s Invalid channel for link (use 1-128)" } },
        RemoteCommandCase { "LinkTwo", message ("/channel/3/link", 2), { "/error s Link must be 0 or 1" }, linkedAt (2, false) },
        RemoteCommandCase { "StatusLinksWithNone", message ("/status/links"), { "/status/links" } },
        RemoteCommandCase { "MonoOn", message ("/output/mono", 1), { "/status/mono i 1" }, [] (const ControllerRig& r)
                            { EXPECT_TRUE (r.router.mono.load()); } },
        RemoteCommandCase { "MonoAsks", message ("/output/mono"), { "/status/mono i 0" } },
        RemoteCommandCase { "MonoTwo", message ("/output/mono", 2), { "/error s Mono must be 0 or 1" } },
        RemoteCommandCase { "SwapWithAWholeFloat", message ("/output/swap", 1.0f), { "/status/swap i 1" }, [] (const ControllerRig& r)
                            { EXPECT_TRUE (r.router.swap.load()); } },
        RemoteCommandCase { "SwapWithAFraction", message ("/output/swap", 0.5f), { "/error s /output/swap requires int argument" } },
        RemoteCommandCase { "SwapTwo", message ("/output/swap", 2), { "/error s Swap must be 0 or 1" } },
        RemoteCommandCase { "PolarityLeft", message ("/output/polarity/left", 1), { "/status/polarity/left i 1" }, [] (const ControllerRig& r)
                            { EXPECT_TRUE (r.router.polarityLeft.load()); EXPECT_FALSE (r.router.polarityRight.load()); } },
        RemoteCommandCase { "PolarityRightMinusOne", message ("/output/polarity/right", -1), { "/error s Polarity must be 0 or 1" } },
        RemoteCommandCase { "StatusPolarityRight", message ("/status/polarity/right"), { "/status/polarity/right i 0" } },
        RemoteCommandCase { "SpeakersBWithoutAPair", message ("/output/speakers", 1), { "/error s Speakers B has no output pair" }, [] (const ControllerRig& r)
                            { EXPECT_FALSE (r.router.speakersB.load()); } },
        RemoteCommandCase { "SpeakersTwo", message ("/output/speakers", 2), { "/error s Speakers must be 0 (A) or 1 (B)" } },
        RemoteCommandCase { "SpeakersAWhenAIsAnswered", message ("/output/speakers", 0), { "/status/speakers i 0" } },
        RemoteCommandCase { "SpeakersBPair", message ("/output/speakers/b/pair", 2), { "/status/speakers/b/pair i 2" }, [] (const ControllerRig& r)
                            { EXPECT_EQ (r.router.speakersBPair.load(), 2); } },
        RemoteCommandCase { "SpeakersBPairAsks", message ("/output/speakers/b/pair"), { "/status/speakers/b/pair i -1" } },
        RemoteCommandCase { "SpeakersBPairSixtyFour", message ("/output/speakers/b/pair", 64), { "/error s Output pair out of range (-1 = none, 0-63)" } },
        RemoteCommandCase { "SpeakersBPairMinusTwo", message ("/output/speakers/b/pair", -2), { "/error s Output pair out of range (-1 = none, 0-63)" } },
        RemoteCommandCase { "TrimA", message ("/output/speakers/a/trim", -6.0f), { "/status/speakers/a/trim f -6.000" }, [] (const ControllerRig& r)
                            { EXPECT_NEAR (r.router.trimA.load(), 0.5012f, 1.0e-4f); EXPECT_EQ (r.router.trimB.load(), 1.0f); } },
        RemoteCommandCase { "TrimBWithAnInt", message ("/output/speakers/b/trim", 6), { "/status/speakers/b/trim f 6.000" } },
        RemoteCommandCase { "TrimBelowTheRange", message ("/output/speakers/a/trim", -20.5f), { "/error s Trim out of range (-20 to +6 dB)" } },
        RemoteCommandCase { "TrimWithAString", message ("/output/speakers/b/trim", juce::String ("0")), { "/error s /output/speakers/b/trim requires float argument" } },
        RemoteCommandCase { "StatusTrimB", message ("/status/speakers/b/trim"), { "/status/speakers/b/trim f 0.000" } },
        RemoteCommandCase { "RecallAtTheReferenceIsAnswered", message ("/output/gain/reference"), { "/status/gain f 0.000" } },
        RemoteCommandCase { "StoreTheGainThatIsStored", message ("/output/gain/reference/set"), { "/status/gain/reference f 0.000" } },
        RemoteCommandCase { "StoreAReference", message ("/output/gain/reference/set", -10.0f), { "/status/gain/reference f -10.000" } },
        RemoteCommandCase { "StoreAReferenceTooHigh", message ("/output/gain/reference/set", 20.5f), { "/error s Gain out of range (-100 to +20 dB)" } },
        RemoteCommandCase { "StatusGainReference", message ("/status/gain/reference"), { "/status/gain/reference f 0.000" } }
    };

    // Tests index into this reference. Copying it would only duplicate the checks.
    return cases;
}

// Plain ints become 32-bit arguments, such as the 3 that /output/gain/db accepts and answers as
// 3.000.
RemoteArgument argument (int v) { return RemoteArgument::int32 (v); }
RemoteArgument argument (float v) { return RemoteArgument::float32 (v); }
// Strings become string arguments, so "1" for /output/pair or /output/mute is refused as not an
// int.
RemoteArgument argument (const juce::String& v) { return RemoteArgument::string (v); }
// A RemoteArgument passes through unchanged, which is how the 64-bit and double values from h and
// d keep their types.
RemoteArgument argument (RemoteArgument v) { return v; }
