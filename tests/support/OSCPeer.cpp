/*
 * Acts as a loopback OSC client for tests. The socket binds to a port the system chooses, send
 * writes raw datagrams to a given local port, and received drains replies until 60 ms pass with
 * nothing new. Replies are decoded with OSCDatagramCodec into one line of text per message.
 */
#include "support/OSCPeer.h"

#include "remote/osc/OSCDatagramCodec.h"

OSCPeer::OSCPeer()
{
    // Port 0 lets the system pick a free port, which endpoint() then reports.
    socket.bindToPort (0, "127.0.0.1");
}

OSCEndpoint OSCPeer::endpoint() const
{
    return { juce::IPAddress (127, 0, 0, 1), socket.getBoundPort() };
}

void OSCPeer::send (int port, const juce::MemoryBlock& datagram)
{
    socket.write ("127.0.0.1", port, datagram.getData(), (int) datagram.getSize());
}

juce::StringArray OSCPeer::received (int* fromPort)
{
    juce::StringArray texts;
    char buffer[2048];

    // Each datagram restarts the 60 ms wait, so the loop ends only after a quiet gap.
    while (socket.waitUntilReady (true, 60) == 1)
    {
        juce::String ip;
        int port = 0;
        const auto n = socket.read (buffer, sizeof (buffer), false, ip, port);
        std::vector<RemoteMessage> messages;

        // This is overwritten for each datagram, so it ends up holding the last sender's port,
        // even for a datagram that fails to decode.
        if (fromPort != nullptr)
            *fromPort = port;

        // Empty or undecodable datagrams add no text.
        if (n > 0 && OSCDatagramCodec::decode (buffer, (size_t) n, messages))
            for (const auto& m : messages)
            {
                auto text = m.address;

                for (const auto& a : m.arguments)
                    text << " " << a.type << " " << (a.type == 'f' ? juce::String (a.number, 3) : a.type == 's' ? a.text
                                                                                                                : juce::String (a.integer));

                texts.add (text);
            }
    }

    return texts;
}
