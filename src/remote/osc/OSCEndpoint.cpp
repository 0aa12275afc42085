/*
 * Converts endpoints between socket addresses, numeric text and host names, and back into socket
 * addresses for sendto. Address bytes stay in network order throughout, so inet_ntop and inet_pton
 * read and write them directly. IPv4 seen through an IPv6 socket is unwrapped from its mapped form
 * on the way in and mapped again on the way out. One client therefore keeps one identity whichever
 * socket carried it.
 */
#include "remote/osc/OSCEndpoint.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>

juce::String OSCEndpoint::toString() const
{
    auto host = addressText (address);

    // The scope prints as the interface number: fe80::7 with scope 2 gives [fe80::7%2]:9001.
    if (scopeId != 0)
        host << "%" << (int) scopeId;

    return (address.isIPv6 ? "[" + host + "]" : host) + ":" + juce::String (port);
}

bool OSCEndpoint::canBeAnswered() const noexcept
{
    // Matches fe80::/10: the first byte is fe and the top two bits of the second byte are 10, so
    // fe80 through febf.
    const auto linkLocal = address.isIPv6 && address.address[0] == 0xfe && (address.address[1] & 0xc0) == 0x80;
    return ! linkLocal || scopeId != 0;
}

juce::String OSCEndpoint::addressText (const juce::IPAddress& address)
{
    // INET6_ADDRSTRLEN fits the longest text of either family; the zeroed buffer yields an empty
    // string if the conversion fails.
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop (address.isIPv6 ? AF_INET6 : AF_INET, address.address, text, sizeof (text));
    return text;
}

std::optional<OSCEndpoint> OSCEndpoint::fromSocketAddress (const sockaddr_storage& storage)
{
    if (storage.ss_family == AF_INET)
    {
        const auto& in = reinterpret_cast<const sockaddr_in&> (storage);
        return OSCEndpoint { juce::IPAddress (reinterpret_cast<const juce::uint8*> (&in.sin_addr), false), (int) ntohs (in.sin_port) };
    }

    if (storage.ss_family == AF_INET6)
    {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&> (storage);
        juce::IPAddress ip (reinterpret_cast<const juce::uint8*> (&in6.sin6_addr), true);

        if (juce::IPAddress::isIPv4MappedAddress (ip))
            return OSCEndpoint { juce::IPAddress (ip.address + 12, false), (int) ntohs (in6.sin6_port) };

        return OSCEndpoint { ip, (int) ntohs (in6.sin6_port), in6.sin6_scope_id };
    }

    return std::nullopt;
}

std::optional<juce::IPAddress> OSCEndpoint::parseAddress (const juce::String& text)
{
    juce::uint8 bytes[16] = {};

    // IPv4 is tried first, so a dotted quad never becomes an IPv6 address.
    if (::inet_pton (AF_INET, text.toRawUTF8(), bytes) == 1)
        return juce::IPAddress (bytes, false);

    if (::inet_pton (AF_INET6, text.toRawUTF8(), bytes) == 1)
        return juce::IPAddress (bytes, true);

    return std::nullopt;
}

std::optional<OSCEndpoint> OSCEndpoint::resolve (const juce::String& host, int port)
{
    if (host.isEmpty() || port < 1 || port > 65535)
        return std::nullopt;

    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;

    if (::getaddrinfo (host.toRawUTF8(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;

    sockaddr_storage storage {};
    // Only the first result is used, and the copy is capped at the size of the storage.
    std::memcpy (&storage, found->ai_addr, juce::jmin ((size_t) found->ai_addrlen, sizeof (storage)));
    ::freeaddrinfo (found);

    auto endpoint = fromSocketAddress (storage);

    // getaddrinfo was given no service, so the port is set here.
    if (endpoint)
        endpoint->port = port;

    return endpoint;
}

socklen_t OSCEndpoint::toSocketAddress (sockaddr_storage& storage, int socketFamily) const noexcept
{
    storage = {};

    if (socketFamily == AF_INET)
    {
        auto& in = reinterpret_cast<sockaddr_in&> (storage);
        in.sin_family = AF_INET;
        in.sin_port = htons ((uint16_t) port);
        std::memcpy (&in.sin_addr, address.address, 4);
        // An IPv6 endpoint cannot go out on an IPv4 socket: length 0 tells the caller to skip it.
        return address.isIPv6 ? 0 : (socklen_t) sizeof (in);
    }

    auto& in6 = reinterpret_cast<sockaddr_in6&> (storage);
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons ((uint16_t) port);

    if (address.isIPv6)
    {
        std::memcpy (&in6.sin6_addr, address.address, 16);
        in6.sin6_scope_id = scopeId;
    }
    else
    {
        // Builds ::ffff:a.b.c.d; the first ten bytes stay zero from the reset above.
        in6.sin6_addr.s6_addr[10] = 0xff;
        in6.sin6_addr.s6_addr[11] = 0xff;
        std::memcpy (in6.sin6_addr.s6_addr + 12, address.address, 4);
    }

    return (socklen_t) sizeof (in6);
}
