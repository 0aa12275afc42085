// The monitor section on the audio thread: the stage order, each control on a
// known left/right pair, and the largest sample-to-sample step across every kind
// of change.

#include "audio/AudioBlockProcessor.h"
#include "channels/ChannelModel.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
/** Eight channels at 48 kHz: inputs 1 and 2 (0 and 1) linked and selected, routed to pair 1. */
struct Section
{
    Section()
        : buffer (8, 256)
    {
        router.sampleRate = 48000.0;
        // Bit 0 of the link mask pairs input 0 with input 1, so selecting 0 plays input 0 left and
        // input 1 right; pair 1 is output channels 2 and 3.
        router.links = 1;
        router.setSelectedInputChannel (0);
        router.setSelectedOutputPair (1);
        LevelTargets targets;
        targets.output = &output;
        exchange.publish (targets);
    }

    /** Inputs hold constants: input i is `levels[i]`, the rest silence. */
    void runConstant (std::initializer_list<float> levels)
    {
        // Cleared first so the channels past the given levels start silent in every block.
        buffer.clear();
        int ch = 0;

        for (const auto level : levels)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch++), level, buffer.getNumSamples());

        processor.process (juce::AudioSourceChannelInfo (buffer));
    }

    // The last sample of the block, the point furthest from any change made before the block.
    float at (int channel) const { return buffer.getSample (channel, buffer.getNumSamples() - 1); }

    juce::AudioBuffer<float> buffer;
    AudioRouter router;
    std::atomic<int> currentOutputPair { 1 };
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    LevelWord output;
    AudioBlockProcessor processor { router, currentOutputPair, exchange, maps };
};

//==============================================================================
struct ControlCase
{
    const char* name;
    std::function<void (AudioRouter&)> set;
    float left, right;
    /** Where the programme plays; the other pair stays silent. */
    int pair = 1;

    friend void PrintTo (const ControlCase& c, std::ostream* os) { *os << c.name; }
};

class EachControl : public ::testing::TestWithParam<ControlCase>
{
};

// Inputs 0.5 and 0.25 go in, and the pair under test must carry the expected left and right. Every
// channel of the other pairs must be exactly zero, input channels 0 and 1 included.
TEST_P (EachControl, ActsOnTheLinkedPairInTheFixedOrder)
{
    const auto& c = GetParam();
    Section s;
    c.set (s.router);
    s.runConstant ({ 0.5f, 0.25f });

    EXPECT_NEAR (s.at (2 * c.pair), c.left, 1.0e-5f) << "left";
    EXPECT_NEAR (s.at (2 * c.pair + 1), c.right, 1.0e-5f) << "right";

    for (int ch = 0; ch < 8; ++ch)
    {
        if (ch / 2 != c.pair)
        {
            EXPECT_EQ (s.buffer.getMagnitude (ch, 0, 256), 0.0f) << "channel " << ch;
        }
    }
}

// Leaves the router as Section set it up.
const auto none = [] (AudioRouter&) {};

// Worked values from left 0.5 and right 0.25: mono gives (0.5 + 0.25) / 2 = 0.375, and polarity
// then mono gives (-0.5 + 0.25) / 2 = -0.125. Dim after trim 0.5 gives 0.025, a tenth of 0.25.
// When unlinked, input 0 feeds both sides, so an inverted right summed to mono cancels to 0.
// Speakers B on pair 3 takes trimB 0.5 and not trimA 2.0, and with no B pair set the programme
// stays on pair 1.
INSTANTIATE_TEST_SUITE_P (
    Monitor,
    EachControl,
    ::testing::Values (
        ControlCase { "LinkedInputsPlayLeftAndRight", none, 0.5f, 0.25f },
        ControlCase { "AnUnlinkedInputPlaysOnBothSides", [] (AudioRouter& r)
                      { r.links = 0; },
                      0.5f,
                      0.5f },
        ControlCase { "PolarityLeft", [] (AudioRouter& r)
                      { r.polarityLeft = true; },
                      -0.5f,
                      0.25f },
        ControlCase { "PolarityRight", [] (AudioRouter& r)
                      { r.polarityRight = true; },
                      0.5f,
                      -0.25f },
        ControlCase { "Swap", [] (AudioRouter& r)
                      { r.swap = true; },
                      0.25f,
                      0.5f },
        ControlCase { "MonoIsHalfOfEach", [] (AudioRouter& r)
                      { r.mono = true; },
                      0.375f,
                      0.375f },
        // Polarity comes first: the inverted left is what swap moves to the right.
        ControlCase { "PolarityThenSwap", [] (AudioRouter& r)
                      { r.polarityLeft = true; r.swap = true; },
                      0.25f,
                      -0.5f },
        ControlCase { "PolarityThenMono", [] (AudioRouter& r)
                      { r.polarityLeft = true; r.mono = true; },
                      -0.125f,
                      -0.125f },
        ControlCase { "MonoOfAnInputAgainstItsInvertedSelfIsSilence", [] (AudioRouter& r)
                      { r.links = 0; r.polarityRight = true; r.mono = true; },
                      0.0f,
                      0.0f },
        ControlCase { "Gain", [] (AudioRouter& r)
                      { r.setGain (1.5f); },
                      0.75f,
                      0.375f },
        // The trim follows the gain and comes before the limit: 0.5 x 4 x 0.25 stays 0.5.
        ControlCase { "TrimAfterTheGainBeforeTheLimit", [] (AudioRouter& r)
                      { r.setGain (4.0f); r.trimA = 0.25f; },
                      0.5f,
                      0.25f },
        ControlCase { "DimAfterTheTrim", [] (AudioRouter& r)
                      { r.trimA = 0.5f; r.dimmed = true; },
                      0.025f,
                      0.0125f },
        ControlCase { "Mute", [] (AudioRouter& r)
                      { r.muted = true; },
                      0.0f,
                      0.0f },
        ControlCase { "SpeakersBPlaysOnItsPairWithItsTrim", [] (AudioRouter& r)
                      { r.speakersBPair = 3; r.speakersB = true; r.trimB = 0.5f; r.trimA = 2.0f; },
                      0.25f,
                      0.125f,
                      3 },
        ControlCase { "SpeakersBWithoutAPairStaysOnA", [] (AudioRouter& r)
                      { r.speakersB = true; },
                      0.5f,
                      0.25f }),
    CaseName {});

// Pair 2 is channels 4 and 5. A peak of 0.15 is set by trimB alone, so the gain of 4 does not
// reach the tone. A programme of 0.5 x 4 x 0.5 would put the peak near 1, so it is absent there
// too, and pair 1 is silent.
TEST (ToneOnSpeakersB, EntersAfterTheGainAndTakesBsTrim)
{
    Section s;
    s.router.speakersBPair = 2;
    s.router.speakersB = true;
    s.router.trimB = 0.5f;
    s.router.setGain (4.0f);
    s.router.toggleTestTone();
    s.runConstant ({ 0.5f, 0.25f });

    for (const auto ch : { 4, 5 })
        EXPECT_NEAR (s.buffer.getMagnitude (ch, 0, 256), 0.15f, 0.002f) << "channel " << ch;

    EXPECT_EQ (s.buffer.getMagnitude (2, 0, 256), 0.0f);
}

//==============================================================================
/** A full-scale 1 kHz sine on input 1 and its cosine on input 2, block after
    block, with the largest step of every output channel before the output stage. */
struct StepMeter
{
    explicit StepMeter (Section& sectionToUse)
        : s (sectionToUse)
    {
        // Hooked in just before the output stage. last carries each channel's final sample into
        // the next block, so steps across block boundaries count too.
        s.processor.onBeforeOutputStage = [this]
        {
            for (int ch = 0; ch < 8; ++ch)
            {
                for (int k = 0; k < s.buffer.getNumSamples(); ++k)
                {
                    const auto x = s.buffer.getSample (ch, k);
                    largest = std::max (largest, std::abs (x - last[(size_t) ch]));
                    last[(size_t) ch] = x;
                }
            }
        };
    }

    void run (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            // n runs on across blocks so the phase is continuous; 1 kHz at 48 kHz is 48 samples
            // per cycle, and the cosine is the same tone a quarter cycle ahead.
            for (int k = 0; k < s.buffer.getNumSamples(); ++k, ++n)
            {
                const auto phase = juce::MathConstants<double>::twoPi * 1000.0 * (double) n / 48000.0;
                s.buffer.setSample (0, k, (float) std::sin (phase));
                s.buffer.setSample (1, k, (float) std::cos (phase));
            }

            // Cleared each block because the processor writes its output into this same buffer.
            for (int ch = 2; ch < 8; ++ch)
                s.buffer.clear (ch, 0, s.buffer.getNumSamples());

            s.processor.process (juce::AudioSourceChannelInfo (s.buffer));
        }
    }

    Section& s;
    // Starts at zero, so the first sample's jump counts; the test resets largest after settling to
    // drop it.
    std::array<float, 8> last {};
    float largest = 0.0f;
    juce::int64 n = 0;
};

// One change: the starting gain, the state set before settling, and the change made afterwards;
// largerGain scales the allowed step.
struct ChangeCase
{
    const char* name;
    float gain;
    std::function<void (AudioRouter&)> before, change;
    /** The larger of the gains before and after. */
    float largerGain;

    friend void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class EveryChange : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P (EveryChange, StepsNoMoreThanTheSignalItself)
{
    const auto& c = GetParam();
    Section s;
    s.router.setGain (c.gain);
    c.before (s.router);
    StepMeter meter (s);
    meter.run (4);
    // Four blocks (1024 samples) outlast a 480-sample ramp, so only steps caused by the change are
    // measured over the next eight.
    meter.largest = 0.0f;

    c.change (s.router);
    meter.run (8);

    // 2 sin(pi / 48), about 0.1308, is the largest step a full-scale 1 kHz sine takes between
    // samples at 48 kHz. Up to unity gain the bound is a fixed 0.15; above it, it scales with the
    // gain plus 15%, so gain 10 allows about 1.50.
    const auto sineStep = 2.0f * std::sin (juce::MathConstants<float>::pi / 48.0f);
    const auto bound = c.largerGain <= 1.0f ? 0.15f : 1.15f * sineStep * c.largerGain;
    EXPECT_LE (meter.largest, bound);
}

// Makes a change that inverts the router flag chosen by member pointer, so one helper serves mute,
// dim, mono, swap, polarity and speakers B.
const auto flip = [] (std::atomic<bool> AudioRouter::*word)
{ return [word] (AudioRouter& r)
  { (r.*word) = ! (r.*word).load(); }; };

// before sets the starting state: Unmute mutes first, Select deselects first, and AnotherInput
// unlinks so that input 1 is a separate choice. Gains of 10, 3.98 and 2 are about +20, +12 and +6
// dB, and the bound rises with them.
INSTANTIATE_TEST_SUITE_P (
    Ramps,
    EveryChange,
    ::testing::Values (
        ChangeCase { "GainDown", 1.0f, none, [] (AudioRouter& r)
                     { r.setGain (0.001f); },
                     1.0f },
        ChangeCase { "GainUp", 0.001f, none, [] (AudioRouter& r)
                     { r.setGain (1.0f); },
                     1.0f },
        ChangeCase { "Dim", 1.0f, none, flip (&AudioRouter::dimmed), 1.0f },
        ChangeCase { "Mute", 1.0f, none, flip (&AudioRouter::muted), 1.0f },
        ChangeCase { "Unmute", 1.0f, flip (&AudioRouter::muted), flip (&AudioRouter::muted), 1.0f },
        ChangeCase { "Mono", 1.0f, none, flip (&AudioRouter::mono), 1.0f },
        ChangeCase { "Swap", 1.0f, none, flip (&AudioRouter::swap), 1.0f },
        ChangeCase { "PolarityLeft", 1.0f, none, flip (&AudioRouter::polarityLeft), 1.0f },
        ChangeCase { "PolarityRight", 1.0f, none, flip (&AudioRouter::polarityRight), 1.0f },
        ChangeCase { "Unlink", 1.0f, none, [] (AudioRouter& r)
                     { r.links = 0; },
                     1.0f },
        ChangeCase { "AnotherInput", 1.0f, [] (AudioRouter& r)
                     { r.links = 0; },
                     [] (AudioRouter& r)
                     { r.setSelectedInputChannel (1); },
                     1.0f },
        ChangeCase { "Deselect", 1.0f, none, [] (AudioRouter& r)
                     { r.setSelectedInputChannel (-1); },
                     1.0f },
        ChangeCase { "Select", 1.0f, [] (AudioRouter& r)
                     { r.setSelectedInputChannel (-1); },
                     [] (AudioRouter& r)
                     { r.setSelectedInputChannel (0); },
                     1.0f },
        ChangeCase { "AnotherPair", 1.0f, none, [] (AudioRouter& r)
                     { r.setSelectedOutputPair (2); },
                     1.0f },
        ChangeCase { "SpeakersB", 1.0f, [] (AudioRouter& r)
                     { r.speakersBPair = 3; r.trimB = 0.1f; },
                     flip (&AudioRouter::speakersB),
                     1.0f },
        ChangeCase { "Trim", 1.0f, none, [] (AudioRouter& r)
                     { r.trimA = 0.1f; },
                     1.0f },
        ChangeCase { "EverythingAtOnce", 0.5f, none, [] (AudioRouter& r)
                     {
                         r.setGain (0.9f);
                         r.mono = true;
                         r.swap = true;
                         r.polarityLeft = true;
                         r.dimmed = true;
                         r.setSelectedOutputPair (2); },
                     1.0f },
        ChangeCase { "GainDownFromPlusTwenty", 10.0f, none, [] (AudioRouter& r)
                     { r.setGain (2.0f); },
                     10.0f },
        ChangeCase { "MuteAtPlusTwelve", 3.98f, none, flip (&AudioRouter::muted), 3.98f },
        ChangeCase { "PolarityAtPlusTwenty", 10.0f, none, flip (&AudioRouter::polarityLeft), 10.0f },
        ChangeCase { "AnotherPairAtPlusSix", 2.0f, none, [] (AudioRouter& r)
                     { r.setSelectedOutputPair (3); },
                     2.0f }),
    CaseName {});

// One 256-sample block after muting, the output is still above zero. After the second, 512 samples
// in, it is exactly zero, since a 10 ms ramp is 480 samples at 48 kHz.
TEST (Ramps, EndAfterTenMillisecondsAtTheTarget)
{
    Section s;
    s.runConstant ({ 0.5f, 0.25f });
    s.router.muted = true;
    s.runConstant ({ 0.5f, 0.25f }); // 256 samples: still on the way
    EXPECT_GT (s.at (2), 0.0f);
    s.runConstant ({ 0.5f, 0.25f }); // 512 > 480
    EXPECT_EQ (s.at (2), 0.0f);
}

//==============================================================================
TEST (Links, SurviveARebuildToFewerInputsAndBack)
{
    SetupRecord setup;
    ChannelModel channels (setup);
    Section s;
    // The model's callbacks drive the router: active link bits go straight into links, and the
    // selected index into the input selection.
    channels.onActiveLinksChanged = [&s] (std::uint64_t bits)
    { s.router.links = bits; };
    channels.onSelectionChanged = [&s] (int index, ChangeOrigin)
    { s.router.setSelectedInputChannel (index); };

    const juce::StringArray eight { "1", "2", "3", "4", "5", "6", "7", "8" };
    channels.setDeviceChannels (eight);
    // Links 2 with 3, so selecting 3 reports 2, the first of the linked pair.
    ASSERT_TRUE (channels.setLinked (2, true));
    channels.select (3, ChangeOrigin::window());
    EXPECT_EQ (channels.getSelectedIndex(), 2);

    // With three channels, input 3 is gone: the link on 2 stays stored but is inactive, and the
    // router sees no link bits.
    channels.setDeviceChannels (juce::StringArray { "1", "2", "3" });
    EXPECT_TRUE (channels.isLinkStored (2));
    EXPECT_FALSE (channels.isLinkActive (2));
    EXPECT_EQ (s.router.links.load(), 0u);

    // Back at eight channels the stored link is active again. Inputs 2 and 3 at 0.5 and 0.25 must
    // then play left and right on pair 1.
    channels.setDeviceChannels (eight);
    EXPECT_TRUE (channels.isLinkActive (2));
    channels.select (2, ChangeOrigin::window());
    s.runConstant ({ 0.0f, 0.0f, 0.5f, 0.25f });
    EXPECT_NEAR (s.at (2), 0.5f, 1.0e-5f);
    EXPECT_NEAR (s.at (3), 0.25f, 1.0e-5f);
}
} // namespace
