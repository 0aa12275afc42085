/*
 * Checks the datagram guard from two sides. A table of hand-built OSC datagrams is run through
 * both the guard's well-formedness check and the codec's decoder, which must agree. Live loopback
 * sockets also send to a guard listening in deliver mode. DeliveringGuard owns the guard, starts
 * it on a port the system picks, and records each delivered message with its sender; its sendFrom,
 * waitFor and waitForPosted let each test send and then wait in a bounded loop. A last test checks
 * that a port already in use is refused.
 */
#include "remote/osc/OSCDatagramGuard.h"
#include "remote/osc/OSCDatagramCodec.h"
#include "support/CaseName.h"
#include "support/IPText.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace
{
// Joins the parts in order; each part is a std::string with an explicit length, so embedded NULs
// survive the concatenation.
std::string bytes (std::initializer_list<std::string> parts)
{
    std::string all;
    for (const auto& p : parts)
        all += p;
    return all;
}

// Twelve bytes: the address padded with NULs to 8, then a type tag string holding only the comma,
// padded to 4; the explicit length keeps the embedded NULs.
const std::string ping ("/ping\0\0\0,\0\0\0", 12);
// 16 bytes of padded address, 4 bytes of type tags ",i", then the big-endian int32 3, 24 bytes in
// all; TruncatedInt cuts this to 22 so the int lacks its last two bytes.
const std::string select ("/channel/select\0,i\0\0\0\0\0\3", 24);

// Wraps element in depth bundles, each adding "#bundle\0", a zero time tag and a big-endian
// element size; ping (12 bytes) at depth 1 gives 8+8+4+12 = 32 bytes, and depth 2 wraps that into
// 52.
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

// The guard's verdict, the decoder's return value and whether any message came out must all match
// the row, so a rejected datagram leaves no partial messages behind.
TEST_P (Datagrams, OnlyWellFormedOnesReachTheParser)
{
    const auto& d = GetParam().datagram;
    EXPECT_EQ (OSCDatagramGuard::isWellFormed (d.data(), d.size()), GetParam().wellFormed);

    std::vector<RemoteMessage> messages;
    EXPECT_EQ (OSCDatagramCodec::decode (d.data(), d.size(), messages), GetParam().wellFormed);
    EXPECT_EQ (messages.empty(), ! GetParam().wellFormed);
}

// In the bundle rows, one declares 256 bytes where only 12 follow, 17 nested levels are refused
// while 2 are accepted, and a valid first element followed by a bad second one rejects the whole
// datagram.
INSTANTIATE_TEST_SUITE_P (
    Shapes,
    Datagrams,
    ::testing::Values (DatagramCase { "Ping", ping, true },
                       DatagramCase { "IntArgument", select, true },
                       DatagramCase { "StringArgument", std::string ("/channel/3/name\0,s\0\0Vox\0", 24), true },
                       DatagramCase { "NestedBundle", bundleOf (ping, 2), true },
                       DatagramCase { "BrokenUtf8Address", std::string ("#\x9f\xc7tc\0/\0\0\0/a", 12), false },
                       DatagramCase { "BrokenUtf8String", std::string ("/a\0\0,s\0\0\xfa\x80\0\0", 12), false },
                       DatagramCase { "OverlongUtf8Address", std::string ("/a\xc0\x9c\0\0\0\0", 8), false },
                       DatagramCase { "Utf8Surrogate", std::string ("/a\0\0,s\0\0\xed\xa0\x80\0", 12), false },
                       DatagramCase { "ValidUtf8String", std::string ("/a\0\0,s\0\0\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\0\0\0", 20), true },
                       DatagramCase { "AddressWithoutNul", std::string ("/pingpin", 8), false },
                       DatagramCase { "TruncatedInt", select.substr (0, 22), false },
                       DatagramCase { "BundleSizeBeyondThePacket", bytes ({ std::string ("#bundle\0", 8), std::string (8, '\0'), std::string ("\0\0\1\0", 4), ping }), false },
                       DatagramCase { "BundlesTooDeep", bundleOf (ping, 17), false },
                       DatagramCase { "UnknownType", std::string ("/a\0\0,[\0\0", 8), false },
                       DatagramCase { "TruncatedFloat64", std::string ("/a\0\0,d\0\0\0\0\0\0", 12), false },
                       DatagramCase { "BytesAfterTheArguments", select + std::string (4, '\0'), false },
                       DatagramCase { "BundleWithABrokenSecondElement", bundleOf (ping) + std::string ("\0\0\0\4/a\xff\0", 8), false },
                       DatagramCase { "Empty", std::string(), false }),
    CaseName {});

//==============================================================================
struct Delivered
{
    RemoteMessage message;
    OSCEndpoint sender;
};

/** A guard in deliver mode on a port of the system's choosing. */
struct DeliveringGuard
{
    // startDelivering(0) lets the system pick the port, which getBoundPort reads back later; both
    // callbacks are set before the guard starts.
    DeliveringGuard()
    {
        guard.onMessage = [this] (const RemoteMessage& m, const OSCEndpoint& from)
        { received.push_back ({ m, from }); };
        // onPosted counts datagrams the reading thread has handed off, so the counter is atomic.
        guard.onPosted = [this]
        { ++posted; };
        EXPECT_TRUE (guard.startDelivering (0));
    }

    /** Sends from a socket bound to the given loopback address; returns its port. */
    int sendFrom (const char* loopback, const std::string& datagram)
    {
        // Binding to port 0 on the given loopback gives an ephemeral source port, and getsockname
        // reads it back so it can be compared with the sender the guard reports; if binding fails,
        // as on a host without IPv6 loopback, -1 is returned and nothing is sent.
        const auto isIPv6 = std::string (loopback) == "::1";
        const auto handle = ::socket (isIPv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, 0);
        OSCEndpoint self { ip (loopback), 0 }, to { self.address, guard.getBoundPort() };
        sockaddr_storage address;
        auto length = self.toSocketAddress (address, isIPv6 ? AF_INET6 : AF_INET);

        if (::bind (handle, (sockaddr*) &address, length) != 0 || ::getsockname (handle, (sockaddr*) &address, &length) != 0)
        {
            ::close (handle);
            return -1;
        }

        const auto port = OSCEndpoint::fromSocketAddress (address)->port;
        length = to.toSocketAddress (address, isIPv6 ? AF_INET6 : AF_INET);
        ::sendto (handle, datagram.data(), datagram.size(), 0, (sockaddr*) &address, length);
        ::close (handle);
        return port;
    }

    // Pumps the message loop in 10 ms steps, at most 200 times (about two seconds), and stops
    // early once count messages have arrived.
    void waitFor (size_t count)
    {
        for (int i = 0; i < 200 && received.size() < count; ++i)
            pumpMessages (10);
    }

    /** Waits until the reading thread has posted this many datagrams. */
    bool waitForPosted (int count)
    {
        // Sleeps rather than pumping, so posted messages stay unhandled; gives up after 500 tries
        // of 10 ms.
        for (int i = 0; i < 500 && posted < count; ++i)
            juce::Thread::sleep (10);

        return posted >= count;
    }

    OSCDatagramGuard guard;
    std::vector<Delivered> received;
    std::atomic<int> posted { 0 };
};

std::string datagramOf (const RemoteMessage& message)
{
    const auto block = OSCDatagramCodec::encode (message);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

TEST (OSCDatagramGuardDelivery, EachMessageOfABundleArrivesWithItsSenderAndWideNumbers)
{
    DeliveringGuard g;
    const auto first = datagramOf ({ "/output/gain/db", { RemoteArgument::float64 (-6.5) } });
    const auto second = datagramOf ({ "/channel/select", { RemoteArgument::int64 (3) } });
    std::string bundle = bundleOf (first);
    // Appends the second element with a 4-byte length whose high bytes are zero and whose low byte
    // is the encoded size, which holds only while that message is shorter than 256 bytes.
    bundle += std::string ("\0\0\0", 3) + (char) second.size() + second;

    const auto port = g.sendFrom ("127.0.0.1", bundle);
    g.sendFrom ("127.0.0.1", "/a\0\0,s\0\0\xfa\x80\0\0"); // broken UTF-8: dropped whole
    // Waits for three although two are expected, so the full wait runs and a wrongly delivered
    // third message would fail the size check below.
    g.waitFor (3);

    ASSERT_EQ (g.received.size(), 2u);
    EXPECT_EQ (g.received[0].message.address, "/output/gain/db");
    EXPECT_EQ (g.received[0].message.arguments.at (0).type, 'd');
    EXPECT_EQ (g.received[0].message.arguments.at (0).number, -6.5);
    EXPECT_EQ (g.received[1].message.arguments.at (0).type, 'h');
    EXPECT_EQ (g.received[1].message.arguments.at (0).integer, 3);
    // The sender must be the loopback address with the ephemeral port that sendFrom bound.
    EXPECT_EQ (g.received[1].sender, (OSCEndpoint { ip ("127.0.0.1"), port }));
}

TEST (OSCDatagramGuardDelivery, AnIPv6SenderIsSeenAsSuch)
{
    DeliveringGuard g;
    const auto port = g.sendFrom ("::1", ping);

    if (port < 0)
        GTEST_SKIP() << "no IPv6 loopback here";

    g.waitFor (1);
    ASSERT_EQ (g.received.size(), 1u);
    // An IPv6 sender is shown in bracketed form, followed by its port.
    EXPECT_EQ (g.received[0].sender.toString(), "[::1]:" + juce::String (port));
}

TEST (OSCDatagramGuardDelivery, NothingArrivesAfterStop)
{
    DeliveringGuard g;
    g.sendFrom ("127.0.0.1", ping);
    ASSERT_TRUE (g.waitForPosted (1)); // read and posted, not yet handled
    // A datagram stopped after it was posted but before the loop handled it must be discarded;
    // pumpMessages(100) gives any pending delivery the chance to show.
    g.guard.stop();
    pumpMessages (100);
    EXPECT_TRUE (g.received.empty());
}

TEST (OSCDatagramGuardBinding, ATakenPortFails)
{
    OSCDatagramGuard first, second;
    ASSERT_TRUE (first.startDelivering (0));
    // The second guard asks for the port the first one holds and must fail.
    EXPECT_FALSE (second.startDelivering (first.getBoundPort()));
}
} // namespace
