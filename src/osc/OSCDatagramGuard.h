#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Stands between the network and the framework's OSC parser, which crashes on some
    malformed datagrams (broken UTF-8 in an address, for one). It owns the listening
    socket, checks each datagram's structure and text, and passes on only well-formed
    ones, to a loopback port where the framework's receiver listens.
*/
class OSCDatagramGuard final : private juce::Thread
{
public:
    OSCDatagramGuard();
    ~OSCDatagramGuard() override;

    /** Binds the public port (without address reuse, so a taken port fails) and starts
        passing datagrams on to relayPort on 127.0.0.1. */
    bool start (int publicPort, int relayPort);
    void stop();

    /** Whether the bytes are one OSC message or bundle the parser can take safely:
        every string NUL-terminated inside the packet and valid UTF-8, every argument
        inside the packet, bundles nested at most 16 deep. */
    static bool isWellFormed (const void* data, size_t size);

private:
    void run() override;

    std::unique_ptr<juce::DatagramSocket> socket;
    int relayTarget = 0;

    JUCE_DECLARE_NON_COPYABLE (OSCDatagramGuard)
};
