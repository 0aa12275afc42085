// The audio callback allocates nothing, whatever the monitor controls are set to:
// an allocation can wait on a lock inside the allocator and make the device drop
// a period.

#include "audio/AudioBlockProcessor.h"
#include "audio/MonitorSection.h"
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
    MonitorSection section { router };
};

/** Switches controls on the message thread, as the window and the remote control do;
    returns whether each really changed, or its row would show nothing. */
using Setting = bool (*) (CallbackRig&);

struct ControlsCase
{
    const char* name;
    Setting set;
    bool clip;

    friend void PrintTo (const ControlsCase& c, std::ostream* os) { *os << c.name; }
};

const auto origin = ChangeOrigin::window();

bool nothing (CallbackRig&) { return true; }
bool dim (CallbackRig& r) { return r.switches.setDim (true, origin); }
bool mute (CallbackRig& r) { return r.switches.setMute (true, origin); }
bool lowGain (CallbackRig& r) { return r.gain.set (0.25f, origin); }
bool tone (CallbackRig& r) { return r.router.toggleTestTone(); }
bool pair (CallbackRig& r) { return r.pair.set (3, origin); }

bool stereoSwitches (CallbackRig& r)
{
    using S = MonitorSection::Switch;
    auto changed = true;

    for (auto s : { S::mono, S::swap, S::polarityLeft, S::polarityRight })
        changed = r.section.setSwitch (s, true, origin) && changed;

    return changed;
}

bool speakersB (CallbackRig& r)
{
    return r.section.setSpeakersBPair (5, origin) && r.section.setTrimDb (true, -6.0f, origin)
           && r.section.setSwitch (MonitorSection::Switch::speakersB, true, origin);
}

bool linked (CallbackRig& r)
{
    r.router.links = 1u << 2; // inputs 4 and 5, the selected one and its partner
    return r.router.rightInputFor (4) == 5;
}

bool everything (CallbackRig& r)
{
    return dim (r) && mute (r) && lowGain (r) && tone (r) && pair (r) && stereoSwitches (r) && speakersB (r) && linked (r);
}

class CallbackAllocations : public ::testing::TestWithParam<ControlsCase>
{
};

TEST_P (CallbackAllocations, NoBlockAllocates)
{
    const auto& c = GetParam();
    CallbackRig rig;
    ASSERT_TRUE (c.set (rig));

    // The first block after the tone starts writes its two one-time log lines, the
    // callback's only sanctioned allocation; every block after it must allocate nothing,
    // through the ramps of every change and after them.
    rig.allocationsOver (1, c.clip);
    EXPECT_EQ (rig.allocationsOver (64, c.clip), 0);

    if (c.clip)
    {
        EXPECT_TRUE (rig.router.clipFlags.take()[4]) << "the clipping input was not seen";
    }
}

INSTANTIATE_TEST_SUITE_P (Monitor,
                          CallbackAllocations,
                          ::testing::Values (ControlsCase { "AllOff", nothing, false },
                                             ControlsCase { "Dim", dim, false },
                                             ControlsCase { "Mute", mute, false },
                                             ControlsCase { "Gain", lowGain, false },
                                             ControlsCase { "TestTone", tone, false },
                                             ControlsCase { "Pair", pair, false },
                                             ControlsCase { "Clip", nothing, true },
                                             ControlsCase { "MonoSwapPolarity", stereoSwitches, false },
                                             ControlsCase { "SpeakersB", speakersB, false },
                                             ControlsCase { "LinkedPair", linked, false },
                                             ControlsCase { "EveryControlOn", everything, true }),
                          CaseName {});
} // namespace
