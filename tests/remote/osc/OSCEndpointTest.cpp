/*
 * Tests how OSCEndpoint turns an IPv6 sender address from the socket layer into an endpoint and
 * back. The link scope must survive the round trip so that a reply reaches the same link. Further
 * tests cover how the scope affects identity, name resolution and OSCNearbyNetworks. receivedFrom
 * builds the sockaddr_storage that recvfrom would fill in, with the port in network byte order.
 */
#include "remote/osc/OSCEndpoint.h"
#include "remote/osc/OSCNearbyNetworks.h"
#include "support/CaseName.h"
#include "support/IPText.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
/** What recvfrom() fills in for a sender on an IPv6 socket. */
sockaddr_storage receivedFrom (const char* address, int port, juce::uint32 scopeId)
{
    sockaddr_storage storage {};
    auto& in6 = reinterpret_cast<sockaddr_in6&> (storage);
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons ((uint16_t) port);
    in6.sin6_scope_id = scopeId;
    ::inet_pton (AF_INET6, address, &in6.sin6_addr);
    return storage;
}

struct SenderCase
{
    const char* name;
    const char* address;
    juce::uint32 scopeId;
    const char* text;

    friend void PrintTo (const SenderCase& c, std::ostream* os) { *os << c.name; }
};

class IPv6Senders : public ::testing::TestWithParam<SenderCase>
{
};

// The answer goes to exactly where the datagram came from: a link-local sender only
// exists on its own link, which the scope names.
TEST_P (IPv6Senders, AreAnsweredAtTheAddressAndLinkTheyCameFrom)
{
    const auto& c = GetParam();
    // Round trip: the text form is checked, then toSocketAddress must restore the same 16 address
    // bytes, port 9001 and scope id, and must return the size of sockaddr_in6.
    const auto received = receivedFrom (c.address, 9001, c.scopeId);
    const auto sender = OSCEndpoint::fromSocketAddress (received);
    ASSERT_TRUE (sender.has_value());
    EXPECT_EQ (sender->toString(), c.text);

    sockaddr_storage storage;
    ASSERT_EQ (sender->toSocketAddress (storage, AF_INET6), (socklen_t) sizeof (sockaddr_in6));
    const auto& answer = reinterpret_cast<const sockaddr_in6&> (storage);
    const auto& from = reinterpret_cast<const sockaddr_in6&> (received);
    EXPECT_EQ (std::memcmp (&answer.sin6_addr, &from.sin6_addr, sizeof (in6_addr)), 0);
    EXPECT_EQ (ntohs (answer.sin6_port), 9001);
    EXPECT_EQ (answer.sin6_scope_id, c.scopeId);
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    IPv6Senders,
    ::testing::Values (SenderCase { "Loopback", "::1", 0, "[::1]:9001" },
                       SenderCase { "Global", "2001:db8::7", 0, "[2001:db8::7]:9001" },
                       SenderCase { "LinkLocalOnLoopback", "fe80::7", 1, "[fe80::7%1]:9001" },
                       SenderCase { "LinkLocalOnAnotherLink", "fe80::7", 5, "[fe80::7%5]:9001" }),
    CaseName {});

TEST (IPv6Senders, OneAddressOnTwoLinksIsTwoClients)
{
    // The same address and port on scopes 2 and 3 compare unequal, while a second conversion with
    // scope 2 equals the first.
    const auto first = OSCEndpoint::fromSocketAddress (receivedFrom ("fe80::7", 9001, 2));
    const auto second = OSCEndpoint::fromSocketAddress (receivedFrom ("fe80::7", 9001, 3));
    EXPECT_NE (first, second);
    EXPECT_EQ (first, OSCEndpoint::fromSocketAddress (receivedFrom ("fe80::7", 9001, 2)));
}

TEST (IPv6Senders, AHostNameOrAddressWithItsLinkKeepsIt)
{
    // Needs an interface named "lo"; the "%lo" suffix must resolve to that interface's index.
    const auto lo = ::if_nametoindex ("lo");
    ASSERT_NE (lo, 0u);
    const auto target = OSCEndpoint::resolve ("fe80::7%lo", 9001);
    ASSERT_TRUE (target.has_value());
    EXPECT_EQ (target->scopeId, lo);
}

// A sender that cannot be answered takes no subscription slot and gets no reply.
TEST (IPv6Senders, ALinkLocalSenderWithoutItsLinkIsNotNearby)
{
    // The subnet is fe80::/64. A link-local sender with scope 2 is nearby, the same address with
    // scope 0 is not, and ::1 is nearby as loopback with no scope.
    OSCNearbyNetworks networks ({ { ip ("fe80::1"), ip ("ffff:ffff:ffff:ffff::") } });
    EXPECT_TRUE (networks.isNearby (OSCEndpoint { ip ("fe80::7"), 9001, 2 }));
    EXPECT_FALSE (networks.isNearby (OSCEndpoint { ip ("fe80::7"), 9001, 0 }));
    EXPECT_TRUE (networks.isNearby (OSCEndpoint { ip ("::1"), 9001, 0 }));
}
} // namespace
