/*
 * Tests ChannelMap, which turns the device's active input and output channels into buffer-channel
 * indices by counting the active channels before each one. It also checks that AudioBlockProcessor
 * uses the map for both metering and routing. PackedDevice models a device whose input 0 is off,
 * so physical input n sits in buffer channel n - 1.
 */
#include "audio/AudioBlockProcessor.h"
#include "support/Bits.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
TEST (ChannelMap, CountsEachActiveChannelAmongTheActiveOnes)
{
    // Inputs 1, 2 and 3 are active, so input 1 is buffer 0 and input 3 buffer 2. Outputs 0, 1, 4
    // and 5 are active, so output 4 is the third, buffer 2. Inactive channels and output 1000, far
    // past the mask, give unmapped.
    const auto map = ChannelMap::fromActiveChannels (bits ({ 1, 2, 3 }), bits ({ 0, 1, 4, 5 }));

    EXPECT_EQ (map.bufferForInput (0), ChannelMap::unmapped);
    EXPECT_EQ (map.bufferForInput (1), 0);
    EXPECT_EQ (map.bufferForInput (3), 2);
    EXPECT_EQ (map.bufferForInput (4), ChannelMap::unmapped);
    EXPECT_EQ (map.bufferForOutput (4), 2);
    EXPECT_EQ (map.bufferForOutput (2), ChannelMap::unmapped);
    EXPECT_EQ (map.bufferForOutput (1000), ChannelMap::unmapped);
}

/** A device whose first input is not connected: the buffer holds inputs 1, 2, 3 in
    channels 0, 1, 2, and outputs 0 and 1 in channels 0 and 1. */
struct PackedDevice
{
    PackedDevice()
    {
        // The map and the meter targets are published before the processor first runs. The four
        // strips are indexed by physical input, inactive input 0 included.
        maps.publish (ChannelMap::fromActiveChannels (bits ({ 1, 2, 3 }), bits ({ 0, 1 })));
        LevelTargets targets;
        for (auto& s : strips)
            targets.addStrip (s);
        levels.publish (targets);

        for (int ch = 0; ch < 3; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f * (float) (ch + 1), 32);
    }

    void run() { processor.process (juce::AudioSourceChannelInfo (buffer)); }

    juce::AudioBuffer<float> buffer { 3, 32 };
    AudioRouter router;
    std::atomic<int> currentOutputPair { 0 };
    LevelTargetExchange levels;
    AudioBlockProcessor::ChannelMapExchange maps;
    // Built with four elements and never resized, so each LevelWord keeps the address handed to
    // the level targets.
    std::deque<LevelWord> strips { 4 };
    // Declared last so every member it refers to is built first.
    AudioBlockProcessor processor { router, currentOutputPair, levels, maps };
};

TEST (ChannelMap, StripsMeterTheirOwnPhysicalChannelAndAnInactiveOneMetersSilence)
{
    PackedDevice d;
    d.run();

    // Strip 0 is inactive input 0 and reads silence; strip 1 reads buffer 0 (0.1) and strip 3
    // reads buffer 2 (0.3).
    EXPECT_EQ (d.strips[0].peek(), 0.0f);
    EXPECT_FLOAT_EQ (d.strips[1].peek(), 0.1f);
    EXPECT_FLOAT_EQ (d.strips[3].peek(), 0.3f);
}

TEST (ChannelMap, RoutingFollowsThePhysicalChannel)
{
    PackedDevice d;
    d.router.setSelectedInputChannel (2); // buffer channel 1
    d.run();
    // Input 2 sits in buffer 1 at 0.2, and outputs 0 and 1 take it. Buffer 2 has no output behind
    // it and is cleared.
    EXPECT_FLOAT_EQ (d.buffer.getSample (0, 5), 0.2f);
    EXPECT_FLOAT_EQ (d.buffer.getSample (1, 5), 0.2f);
    EXPECT_EQ (d.buffer.getSample (2, 5), 0.0f);
}

TEST (ChannelMap, AnInactiveInputRoutesSilence)
{
    PackedDevice d;
    d.router.setSelectedInputChannel (0);
    d.run();

    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ (d.buffer.getMagnitude (ch, 0, 32), 0.0f);
}

TEST (ChannelMap, APairWithOneInactiveSideStillPlaysTheOther)
{
    PackedDevice d;
    // Replaces the constructor's map. Input 0 is now buffer 0, and only outputs 0 and 2 are
    // active, so output 2 is buffer 1 and output 3 has none. Input 0's 0.1 must land only in
    // buffer 1.
    d.maps.publish (ChannelMap::fromActiveChannels (bits ({ 0, 1, 2 }), bits ({ 0, 2 })));
    d.router.setSelectedInputChannel (0);
    d.router.setSelectedOutputPair (1); // outputs 2 (buffer 1) and 3 (inactive)
    d.run();

    EXPECT_FLOAT_EQ (d.buffer.getSample (1, 0), 0.1f);
    EXPECT_EQ (d.buffer.getMagnitude (0, 0, 32), 0.0f);
    EXPECT_EQ (d.buffer.getMagnitude (2, 0, 32), 0.0f);
}
} // namespace
