/*
 * Feeds hand-built OSC datagrams to OSCDatagramGuard::isWellFormed and checks its verdict. Plain
 * messages, int and string arguments and a two-level bundle pass. Invalid text, a missing
 * terminator, a cut argument, an oversized bundle length, too deep nesting, an unknown type tag
 * and an empty packet fail.
 */
#include "osc/OSCDatagramGuard.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string bytes (std::initializer_list<std::string> parts)
{
    std::string all;
    for (const auto& p : parts)
        all += p;
    return all;
}

const std::string ping ("/ping\0\0\0,\0\0\0", 12);
const std::string select ("/channel/select\0,i\0\0\0\0\0\3", 24);

// Wraps the element depth times. Each wrap adds "#bundle", an 8-byte zero time tag and a
// big-endian 32-bit length of what it wraps. The 12-byte ping at depth 1 becomes 8 + 8 + 4 + 12 =
// 32 bytes.
std::string bundleOf (const std::string& element, int depth = 1)
{
    std::string packet = element;

    for (int i = 0; i < depth; ++i)
    {
        const auto size = (uint32_t) packet.size();
        const char length[4] = { (char) (size >> 24), (char) (size >> 16), (char) (size >> 8), (char) size };
        packet = std::string ("#bundle\0", 8) + std::string (8, '\0') + std::string (length, 4) + packet;
    }

    return packet;
}

struct DatagramCase
{
    const char* name;
    std::string datagram;
    bool wellFormed;

    friend void PrintTo (const DatagramCase& c, std::ostream* os) { *os << c.name; }
};

class Datagrams : public ::testing::TestWithParam<DatagramCase>
{
};

TEST_P (Datagrams, OnlyWellFormedOnesReachTheParser)
{
    const auto& d = GetParam().datagram;
    EXPECT_EQ (OSCDatagramGuard::isWellFormed (d.data(), d.size()), GetParam().wellFormed);
}

// The 24-byte select cut to 22 keeps only two of its four argument bytes. A bundle length claiming
// more than the following ping supplies is rejected, and so are 17 nested bundles, where 2 pass.
INSTANTIATE_TEST_SUITE_P (
    Shapes,
    Datagrams,
    ::testing::Values (DatagramCase { "Ping", ping, true },
                       DatagramCase { "IntArgument", select, true },
                       DatagramCase { "StringArgument", std::string ("/channel/3/name\0,s\0\0Vox\0", 24), true },
                       DatagramCase { "NestedBundle", bundleOf (ping, 2), true },
                       DatagramCase { "BrokenUtf8Address", std::string ("#\x9f\xc7tc\0/\0\0\0/a", 12), false },
                       DatagramCase { "BrokenUtf8String", std::string ("/a\0\0,s\0\0\xfa\x80\0\0", 12), false },
                       DatagramCase { "AddressWithoutNul", std::string ("/pingpin", 8), false },
                       DatagramCase { "TruncatedInt", select.substr (0, 22), false },
                       DatagramCase { "BundleSizeBeyondThePacket", bytes ({ std::string ("#bundle\0", 8), std::string (8, '\0'), std::string ("\0\0\1\0", 4), ping }), false },
                       DatagramCase { "BundlesTooDeep", bundleOf (ping, 17), false },
                       DatagramCase { "UnknownType", std::string ("/a\0\0,[\0\0", 8), false },
                       DatagramCase { "Empty", std::string(), false }),
    CaseName {});
} // namespace
