#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/socket.h>

/** An IPv4 or IPv6 address and a UDP port: where a datagram came from or goes to.
    IPv4 senders seen through a dual-stack socket are kept as plain IPv4, so the
    same client always compares equal. The address bytes are in network order, as
    the socket calls have them; print them with addressText(), since the framework's
    own IPv6 text expects another byte order.
*/
struct OSCEndpoint
{
    juce::IPAddress address;
    int port = 0;
    /** The interface of an IPv6 link-local address: the link it exists on (0: none). */
    juce::uint32 scopeId = 0;

    bool operator== (const OSCEndpoint& other) const noexcept { return port == other.port && scopeId == other.scopeId && address == other.address; }
    bool operator!= (const OSCEndpoint& other) const noexcept { return ! operator== (other); }

    /** "127.0.0.1:9001", "[::1]:9001" or "[fe80::7%2]:9001". */
    juce::String toString() const;
    /** False for an IPv6 link-local address without its link: nothing sent there arrives. */
    bool canBeAnswered() const noexcept;
    /** "127.0.0.1" or "::1". */
    static juce::String addressText (const juce::IPAddress& address);

    /** From a socket address; nothing for families other than IPv4 and IPv6. */
    static std::optional<OSCEndpoint> fromSocketAddress (const sockaddr_storage& storage);
    /** A numeric IPv4 or IPv6 address ("192.168.1.20", "::1"). */
    static std::optional<juce::IPAddress> parseAddress (const juce::String& text);
    /** A numeric address or a host name (resolved here, so it may block), and a port 1-65535. */
    static std::optional<OSCEndpoint> resolve (const juce::String& host, int port);

    /** The address for sendto() on a socket of the given family (IPv4 maps into IPv6). */
    socklen_t toSocketAddress (sockaddr_storage& storage, int socketFamily) const noexcept;
};
