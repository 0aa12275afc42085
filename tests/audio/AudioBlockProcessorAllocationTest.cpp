// The audio callback allocates nothing, whatever the monitor controls are set to:
// an allocation can wait on a lock inside the allocator and make the device drop
// a period.

#include "audio/AudioBlockProcessor.h"
#include "audio/MonitorSwitches.h"
#include "audio/OutputGain.h"
#include "audio/OutputPair.h"
#include "support/AllocationCounter.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
constexpr int numChannels = 32;
constexpr int numSamples = 256;

/** The callback as a device runs it: 32 inputs with strips, track rows shown and
    the output meter, every channel mapped, and the owners of the monitor controls. */
struct CallbackRig
{
    CallbackRig()
    {
        LevelTargets targets;

        for (int i = 0; i < numChannels; ++i)
        {
            targets.addStrip (strips.emplace_back());
            targets.addTrackItem (rows.emplace_back());
        }

        targets.tracksActive = &tracksShown;
        targets.output = &output;
        exchange.publish (targets);

        juce::BigInteger all;
        all.setRange (0, numChannels, true);
        maps.publish (ChannelMap::fromActiveChannels (all, all));

        router.sampleRate = 48000.0;
        router.setSelectedInputChannel (4);
    }

    void fill (bool clipping)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int k = 0; k < numSamples; ++k)
                buffer.setSample (ch, k, 0.001f * (float) ((ch * 31 + k * 7) % 997) - 0.5f);

        if (clipping)
            buffer.setSample (4, 100, 1.2f);
    }

    /** Allocations made by a run of blocks, from the first one after the change. */
    long allocationsOver (int blocks, bool clipping)
    {
        const auto before = allocationCount();

        for (int i = 0; i < blocks; ++i)
        {
            fill (clipping);
            processor.process (juce::AudioSourceChannelInfo (buffer));
        }

        return allocationCount() - before;
    }

    juce::AudioBuffer<float> buffer { numChannels, numSamples };
    AudioRouter router;
    std::atomic<int> currentOutputPair { 0 };
    std::atomic<bool> tracksShown { true };
    std::deque<LevelWord> strips, rows;
    LevelWord output;
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    AudioBlockProcessor processor { router, currentOutputPair, exchange, maps };
    MonitorSwitches switches { router };
    OutputGain gain { router };
    OutputPair pair { router, currentOutputPair };
};

struct ControlsCase
{
    const char* name;
    bool dim, mute, lowGain, tone, pair, clip;

    friend void PrintTo (const ControlsCase& c, std::ostream* os) { *os << c.name; }
};

class CallbackAllocations : public ::testing::TestWithParam<ControlsCase>
{
};

TEST_P (CallbackAllocations, NoBlockAllocates)
{
    const auto& c = GetParam();
    CallbackRig rig;
    const auto origin = ChangeOrigin::window();

    // Switched on the message thread, as the window and the remote control do; each
    // must really change, or its row would show nothing.
    if (c.dim)
    {
        ASSERT_TRUE (rig.switches.setDim (true, origin));
    }

    if (c.mute)
    {
        ASSERT_TRUE (rig.switches.setMute (true, origin));
    }

    if (c.lowGain)
    {
        ASSERT_TRUE (rig.gain.set (0.25f, origin));
    }

    if (c.tone)
    {
        ASSERT_TRUE (rig.router.toggleTestTone());
    }

    if (c.pair)
    {
        ASSERT_TRUE (rig.pair.set (3, origin));
    }

    EXPECT_EQ (rig.allocationsOver (64, c.clip), 0);

    if (c.clip)
    {
        EXPECT_TRUE (rig.router.clipFlags.take()[4]) << "the clipping input was not seen";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Monitor,
    CallbackAllocations,
    ::testing::Values (
        ControlsCase { "AllOff", false, false, false, false, false, false },
        ControlsCase { "Dim", true, false, false, false, false, false },
        ControlsCase { "Mute", false, true, false, false, false, false },
        ControlsCase { "Gain", false, false, true, false, false, false },
        ControlsCase { "TestTone", false, false, false, true, false, false },
        ControlsCase { "Pair", false, false, false, false, true, false },
        ControlsCase { "Clip", false, false, false, false, false, true },
        ControlsCase { "EveryControlOn", true, true, true, true, true, true }),
    CaseName {});
} // namespace
