/*
 * Answers whether an address is loopback or lies on a subnet read from the machine's interfaces,
 * with IPv4-mapped addresses first turned into plain IPv4. The system list is cached and read
 * again lazily inside isNearby, at most every five seconds. A fixed list given to the constructor
 * is never read again. Subnet matching compares address bytes under the mask, and only addresses
 * of the same family match.
 */
#include "remote/osc/OSCNearbyNetworks.h"

#include <algorithm>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
constexpr juce::uint32 rereadMilliseconds = 5000;

juce::IPAddress plain (const juce::IPAddress& address)
{
    // ::ffff:a.b.c.d becomes a.b.c.d so that it can match IPv4 subnets and IPv4 loopback.
    return juce::IPAddress::isIPv4MappedAddress (address) ? juce::IPAddress (address.address + 12, false) : address;
}

bool toAddress (const sockaddr* socketAddress, juce::IPAddress& out)
{
    if (socketAddress == nullptr)
        return false;

    if (socketAddress->sa_family == AF_INET)
    {
        out = juce::IPAddress (reinterpret_cast<const juce::uint8*> (&reinterpret_cast<const sockaddr_in*> (socketAddress)->sin_addr), false);
        return true;
    }

    if (socketAddress->sa_family == AF_INET6)
    {
        out = juce::IPAddress (reinterpret_cast<const juce::uint8*> (&reinterpret_cast<const sockaddr_in6*> (socketAddress)->sin6_addr), true);
        return true;
    }

    return false;
}

juce::IPAddress hostMask (bool isIPv6)
{
    juce::uint8 ones[16];
    std::fill (std::begin (ones), std::end (ones), (juce::uint8) 0xff);
    return juce::IPAddress (ones, isIPv6);
}
} // namespace

OSCNearbyNetworks::OSCNearbyNetworks() = default;

// fromSystem false keeps isNearby from replacing the given list.
OSCNearbyNetworks::OSCNearbyNetworks (std::vector<Subnet> subnetsToUse)
    : subnets (std::move (subnetsToUse)), fromSystem (false)
{
}

bool OSCNearbyNetworks::isNearby (const juce::IPAddress& address)
{
    const auto ip = plain (address);

    if (isLoopback (ip))
        return true;

    const auto now = juce::Time::getMillisecondCounter();

    // lastRead 0 means the list was never read, so the stored time is at least 1. The unsigned
    // subtraction stays correct when the millisecond counter wraps.
    if (fromSystem && (lastRead == 0 || now - lastRead >= rereadMilliseconds))
    {
        subnets = readInterfaces();
        lastRead = juce::jmax ((juce::uint32) 1, now);
    }

    for (const auto& subnet : subnets)
        if (isOnSubnet (ip, subnet))
            return true;

    return false;
}

bool OSCNearbyNetworks::isNearby (const OSCEndpoint& sender)
{
    // A link-local sender without its link is never nearby, even when its address matches a
    // subnet.
    return sender.canBeAnswered() && isNearby (sender.address);
}

std::vector<OSCNearbyNetworks::Subnet> OSCNearbyNetworks::readInterfaces()
{
    std::vector<Subnet> found;
    ifaddrs* list = nullptr;

    if (::getifaddrs (&list) != 0)
        return found;

    for (auto* i = list; i != nullptr; i = i->ifa_next)
    {
        Subnet subnet;

        // Interfaces that are down, or that lack an IPv4 or IPv6 address or a mask, are skipped.
        if ((i->ifa_flags & IFF_UP) == 0 || ! toAddress (i->ifa_addr, subnet.address) || ! toAddress (i->ifa_netmask, subnet.mask))
            continue;

        // A mask of nothing would make the whole world nearby.
        if (std::all_of (subnet.mask.address, subnet.mask.address + 16, [] (juce::uint8 b)
                         { return b == 0; }))
            continue;

        found.push_back (subnet);

        // The far end of a point-to-point link is attached too, whatever the mask says.
        Subnet peer;

        if ((i->ifa_flags & IFF_POINTOPOINT) != 0 && toAddress (i->ifa_dstaddr, peer.address))
        {
            // An all-ones mask makes the peer subnet match that one address only.
            peer.mask = hostMask (peer.address.isIPv6);
            found.push_back (peer);
        }
    }

    ::freeifaddrs (list);
    return found;
}

bool OSCNearbyNetworks::isLoopback (const juce::IPAddress& address) noexcept
{
    if (! address.isIPv6)
        return address.address[0] == 127;

    for (int i = 0; i < 15; ++i)
        if (address.address[i] != 0)
            return false;

    return address.address[15] == 1;
}

bool OSCNearbyNetworks::isOnSubnet (const juce::IPAddress& address, const Subnet& subnet) noexcept
{
    // A family mismatch never matches, so IPv4 addresses are tested only against IPv4 subnets.
    if (address.isIPv6 != subnet.address.isIPv6 || subnet.mask.isIPv6 != subnet.address.isIPv6)
        return false;

    const auto bytes = address.isIPv6 ? 16 : 4;

    for (int i = 0; i < bytes; ++i)
        if (((address.address[i] ^ subnet.address.address[i]) & subnet.mask.address[i]) != 0)
            return false;

    return true;
}
