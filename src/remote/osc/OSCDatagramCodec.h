#pragma once

#include "remote/RemoteMessage.h"

/** Reads and writes OSC 1.0 datagrams. Reading is strict, since it faces the network:
    every string NUL-terminated inside the packet and valid UTF-8, every argument
    inside the packet, no bytes left over, bundles nested at most 16 deep; anything
    else refuses the whole datagram.
*/
class OSCDatagramCodec final
{
public:
    static constexpr int maxBundleDepth = 16;

    /** The messages of one datagram, bundles flattened in order (time tags are not
        honoured: everything is handled at once). False, and no messages, when the
        datagram is malformed or holds an array or an unknown type. */
    static bool decode (const void* data, size_t size, std::vector<RemoteMessage>& messages);

    /** Whether decode() would take the datagram, without building anything. */
    static bool isWellFormed (const void* data, size_t size);

    /** Appends one message as a datagram of its own. */
    static void encode (const RemoteMessage& message, juce::MemoryBlock& datagram);
    static juce::MemoryBlock encode (const RemoteMessage& message);

    /** Writes a 32-bit value in network order: the meter frames patch floats in place. */
    static void writeBigEndian32 (char* destination, juce::uint32 value) noexcept;
};
