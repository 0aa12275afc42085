/*
 * Tests two classes. OSCMeterFrames decides on each update call whether a meter frame needs
 * sending, and keeps the last sent input and output levels as ready-encoded datagrams.
 * OSCDatagramSender sends one datagram to every entry of an OSCDestinationSet. levelsOf decodes a
 * datagram with the codec and returns its float arguments, failing the test unless the datagram
 * holds exactly one message at the expected address.
 */
#include "remote/osc/OSCMeterFrames.h"
#include "remote/osc/OSCDatagramCodec.h"
#include "remote/osc/OSCDatagramSender.h"
#include "remote/osc/OSCDestinationSet.h"
#include "remote/osc/OSCEndpoint.h"
#include "support/IPText.h"

#include <gtest/gtest.h>

namespace
{
std::vector<float> levelsOf (const juce::MemoryBlock& datagram, const juce::String& address)
{
    std::vector<RemoteMessage> messages;
    EXPECT_TRUE (OSCDatagramCodec::decode (datagram.getData(), datagram.getSize(), messages));
    EXPECT_EQ (messages.size(), 1u);
    std::vector<float> levels;

    if (messages.size() == 1)
    {
        EXPECT_EQ (messages[0].address, address);

        for (const auto& a : messages[0].arguments)
        {
            EXPECT_EQ (a.type, 'f');
            levels.push_back ((float) a.number);
        }
    }

    return levels;
}

TEST (OSCMeterFrames, FramesFlowWhileAnythingSoundsThenOneSilentFrameEndsThem)
{
    OSCMeterFrames frames;
    const std::vector<float> silent (3, 0.0f), live { 0.0f, 0.5f, 0.0f }, moved { 0.0f, 0.25f, 0.0f };
    std::vector<bool> sent;

    // Records update's verdict for each call, so the whole sequence can be compared at once.
    const auto tick = [&] (const std::vector<float>& inputs, float output)
    { sent.push_back (frames.update (inputs.data(), (int) inputs.size(), output)); };

    tick (silent, 0.0f); // the first frame says where things stand
    tick (silent, 0.0f);
    tick (live, 0.0f);
    tick (live, 0.0f); // unchanged but live: sent again
    tick (moved, 0.0f);
    tick (silent, 0.125f); // the output alone keeps it going
    tick (silent, 0.0f); // silence begins: one last frame
    tick (silent, 0.0f);
    tick (silent, 0.0f);

    // Traced: the first frame is sent; a repeated silence is not; live frames go out even when
    // unchanged; the output level alone keeps frames going; the first silent frame after sound is
    // sent, and later ones are not.
    EXPECT_EQ (sent, (std::vector<bool> { true, false, true, true, true, true, true, false, false }));
    // The input datagram holds the last frame sent, three zeros, even after two unsent updates.
    EXPECT_EQ (levelsOf (frames.getInputDatagram(), "/meters/input"), silent);
    EXPECT_EQ (levelsOf (frames.getOutputDatagram(), "/meters/output"), std::vector<float> { 0.0f });

    frames.sendNextFrame(); // a new subscriber
    // After sendNextFrame the next update goes out, though nothing changed.
    EXPECT_TRUE (frames.update (silent.data(), 3, 0.0f));
}

TEST (OSCMeterFrames, TheDatagramsHoldTheLastLevelsSentAndFollowTheChannelCount)
{
    OSCMeterFrames frames;
    const std::vector<float> eight { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 1.0f };

    ASSERT_TRUE (frames.update (eight.data(), 8, 0.75f));
    EXPECT_EQ (levelsOf (frames.getInputDatagram(), "/meters/input"), eight);
    EXPECT_EQ (levelsOf (frames.getOutputDatagram(), "/meters/output"), std::vector<float> { 0.75f });

    const std::vector<float> two (2, 0.0f);
    // The datagram shrinks to two channels; repeating the same silent frame is then not sent.
    ASSERT_TRUE (frames.update (two.data(), 2, 0.0f)); // fewer channels: a new frame
    EXPECT_EQ (levelsOf (frames.getInputDatagram(), "/meters/input"), two);
    EXPECT_FALSE (frames.update (two.data(), 2, 0.0f));
}

//==============================================================================
TEST (OSCDatagramSender, SendsOneDatagramToEveryDestination)
{
    juce::DatagramSocket a (false), b (false);
    // Binding both sockets to loopback port 0 gives two real receivers on ports the system picks.
    ASSERT_TRUE (a.bindToPort (0, "127.0.0.1"));
    ASSERT_TRUE (b.bindToPort (0, "127.0.0.1"));

    OSCDestinationSet destinations;
    destinations.add (OSCEndpoint { ip ("127.0.0.1"), a.getBoundPort() });
    destinations.add (OSCEndpoint { ip ("127.0.0.1"), b.getBoundPort() });

    OSCMeterFrames frames;
    const float level = 0.5f;
    ASSERT_TRUE (frames.update (&level, 1, 0.0f));

    OSCDatagramSender sender;
    ASSERT_TRUE (sender.isOpen());
    const auto& datagram = frames.getInputDatagram();
    // sendToAll returns the number of destinations it sent to, here 2.
    EXPECT_EQ (sender.sendToAll (destinations, datagram.getData(), datagram.getSize()), 2);

    for (auto* socket : { &a, &b })
    {
        char buffer[64];
        // Each socket must become readable within 2000 ms, and the bytes read must equal the
        // datagram byte for byte.
        ASSERT_EQ (socket->waitUntilReady (true, 2000), 1);
        ASSERT_EQ (socket->read (buffer, sizeof (buffer), false), (int) datagram.getSize());
        EXPECT_EQ (juce::MemoryBlock (buffer, datagram.getSize()), datagram);
    }
}
} // namespace
