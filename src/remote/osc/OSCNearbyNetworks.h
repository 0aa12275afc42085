#pragma once

#include "remote/osc/OSCEndpoint.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Whether a sender is close enough to be answered: on loopback or on a subnet
    directly attached to one of this machine's interfaces (IPv4 and IPv6). A forged
    far-away source address then gets no answers, subscriptions or meter streams.
    The interfaces are read again at most every few seconds. [message thread]
*/
class OSCNearbyNetworks final
{
public:
    struct Subnet
    {
        juce::IPAddress address;
        juce::IPAddress mask;
    };

    /** Reads the machine's interfaces. */
    OSCNearbyNetworks();
    /** A fixed list, for tests. */
    explicit OSCNearbyNetworks (std::vector<Subnet> subnetsToUse);

    bool isNearby (const juce::IPAddress& address);
    /** Nearby, and answerable: a link-local sender must come with its link. */
    bool isNearby (const OSCEndpoint& sender);

    /** Every interface address with its netmask (point-to-point peers as single hosts). */
    static std::vector<Subnet> readInterfaces();
    static bool isLoopback (const juce::IPAddress& address) noexcept;
    static bool isOnSubnet (const juce::IPAddress& address, const Subnet& subnet) noexcept;

private:
    std::vector<Subnet> subnets;
    bool fromSystem = true;
    juce::uint32 lastRead = 0;
};
