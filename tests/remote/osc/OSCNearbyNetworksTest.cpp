/*
 * Tests OSCNearbyNetworks, which says whether an address is loopback or lies in one of a list of
 * subnets, each given as an interface address and mask. The table runs against a fixed list. The
 * last test builds the list from the machine's own interfaces through the default constructor.
 */
#include "remote/osc/OSCNearbyNetworks.h"
#include "remote/osc/OSCEndpoint.h"
#include "support/CaseName.h"
#include "support/IPText.h"

#include <gtest/gtest.h>

namespace
{
struct NearbyCase
{
    const char* name;
    const char* address;
    bool nearby;

    friend void PrintTo (const NearbyCase& c, std::ostream* os) { *os << c.name; }
};

class Senders : public ::testing::TestWithParam<NearbyCase>
{
};

// A machine on 192.168.1.0/24 and fd00:1:2:3::/64, with a point-to-point peer.
TEST_P (Senders, AreNearbyOnlyOnLoopbackOrAnAttachedSubnet)
{
    OSCNearbyNetworks networks ({ { ip ("192.168.1.20"), ip ("255.255.255.0") },
                                  { ip ("fd00:1:2:3::20"), ip ("ffff:ffff:ffff:ffff::") },
                                  { ip ("10.8.0.1"), ip ("255.255.255.255") } });
    EXPECT_EQ (networks.isNearby (ip (GetParam().address)), GetParam().nearby);
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    Senders,
    ::testing::Values (NearbyCase { "Loopback", "127.0.0.1", true },
                       NearbyCase { "AnyOfLoopback", "127.45.0.9", true },
                       NearbyCase { "IPv6Loopback", "::1", true },
                       NearbyCase { "IPv4MappedLoopback", "::ffff:127.0.0.1", true },
                       NearbyCase { "SameIPv4Subnet", "192.168.1.200", true },
                       NearbyCase { "IPv4MappedOnTheSubnet", "::ffff:192.168.1.7", true },
                       NearbyCase { "NextIPv4Subnet", "192.168.2.200", false },
                       NearbyCase { "SameIPv6Subnet", "fd00:1:2:3:abcd::1", true },
                       NearbyCase { "NextIPv6Subnet", "fd00:1:2:4::20", false },
                       NearbyCase { "PointToPointHost", "10.8.0.1", true },
                       NearbyCase { "BesideThePointToPointHost", "10.8.0.2", false },
                       NearbyCase { "FarAway", "8.8.8.8", false },
                       NearbyCase { "Unspecified", "0.0.0.0", false }),
    CaseName {});

TEST (OSCNearbyNetworks, TheMachinesOwnInterfacesAreAttached)
{
    const auto interfaces = OSCNearbyNetworks::readInterfaces();
    ASSERT_FALSE (interfaces.empty()); // loopback at least

    OSCNearbyNetworks networks;

    // Every address that readInterfaces reports must count as nearby for a default-constructed
    // instance.
    for (const auto& subnet : interfaces)
        EXPECT_TRUE (networks.isNearby (subnet.address)) << OSCEndpoint::addressText (subnet.address);

    // An address from the documentation range is on no real interface.
    EXPECT_FALSE (networks.isNearby (ip ("203.0.113.77")));
}
} // namespace
