#pragma once

#include "remote/osc/OSCEndpoint.h"

#include <juce_core/juce_core.h>

/** An OSC client on its own loopback port: sends datagrams and reads what comes back,
    as "address type value ..." texts (floats with three decimals). */
struct OSCPeer
{
    OSCPeer();

    OSCEndpoint endpoint() const;
    void send (int port, const juce::MemoryBlock& datagram);

    /** Everything that arrived until nothing more came for a moment; the port the
        last datagram came from goes to fromPort. */
    juce::StringArray received (int* fromPort = nullptr);

    juce::DatagramSocket socket { false };
};
