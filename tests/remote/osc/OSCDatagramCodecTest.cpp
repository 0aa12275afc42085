/*
 * Tests of OSCDatagramCodec. Each argument type is encoded between two neighbours and decoded
 * again, field by field. Two hand-built datagrams check that a message with no type-tag string
 * decodes with no arguments, and that isWellFormed rejects a blob whose size is negative. The
 * argument rows sit on the edges of OSC's 4-byte padding, so any size error moves the trailing
 * string.
 */
#include "remote/osc/OSCDatagramCodec.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ArgumentCase
{
    const char* name;
    RemoteArgument argument;

    friend void PrintTo (const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

// Builds an argument of any type tag with an integer payload, for types without a factory here.
RemoteArgument withType (char type, juce::int64 integer = 0)
{
    RemoteArgument a;
    a.type = type;
    a.integer = integer;
    return a;
}

// Copies the bytes without the C string's terminator, so the blob's size is the text's length.
RemoteArgument blob (const char* bytes)
{
    RemoteArgument a;
    a.type = 'b';
    a.blob.append (bytes, std::strlen (bytes));
    return a;
}

class Arguments : public ::testing::TestWithParam<ArgumentCase>
{
};

// Each type survives a round trip between two other arguments, so a wrong size or
// padding shows as a broken neighbour.
TEST_P (Arguments, SurviveARoundTripBetweenNeighbours)
{
    const auto& a = GetParam().argument;
    // The address carries non-ASCII UTF-8 bytes, so address encoding is round-tripped too.
    const RemoteMessage sent { juce::String::fromUTF8 ("/x/\xc3\xa9"), { RemoteArgument::int32 (-7), a, RemoteArgument::string ("end") } };
    const auto datagram = OSCDatagramCodec::encode (sent);
    std::vector<RemoteMessage> got;

    ASSERT_TRUE (OSCDatagramCodec::decode (datagram.getData(), datagram.getSize(), got));
    ASSERT_EQ (got.size(), 1u);
    ASSERT_EQ (got[0].arguments.size(), 3u);
    EXPECT_EQ (got[0].address, sent.address);
    EXPECT_EQ (got[0].arguments[0].integer, -7);
    EXPECT_EQ (got[0].arguments[2].text, "end");

    const auto& b = got[0].arguments[1];
    EXPECT_EQ (b.type, a.type);
    EXPECT_EQ (b.integer, a.integer);
    // NaN never equals itself, so two NaNs count as a match.
    EXPECT_TRUE (b.number == a.number || (std::isnan (b.number) && std::isnan (a.number)));
    EXPECT_EQ (b.text, a.text);
    // Compared as strings: the framework's own comparison hands memcmp a null pointer for empty blocks.
    EXPECT_EQ (b.blob.toBase64Encoding(), a.blob.toBase64Encoding());
}

INSTANTIATE_TEST_SUITE_P (
    Types,
    Arguments,
    ::testing::Values (ArgumentCase { "Int32", RemoteArgument::int32 (std::numeric_limits<juce::int32>::min()) },
                       ArgumentCase { "Int64", RemoteArgument::int64 (-((juce::int64) 1 << 40)) },
                       ArgumentCase { "Float32", RemoteArgument::float32 (-0.25f) },
                       ArgumentCase { "Float32NaN", RemoteArgument::float32 (std::nanf ("")) },
                       ArgumentCase { "Float64", RemoteArgument::float64 (1.0e300) },
                       ArgumentCase { "StringOfFourBytes", RemoteArgument::string ("abcd") },
                       ArgumentCase { "EmptyString", RemoteArgument::string ({}) },
                       ArgumentCase { "Symbol", []
                                      { auto a = RemoteArgument::string ("sym"); a.type = 'S'; return a; }() },
                       ArgumentCase { "Char", withType ('c', 'A') },
                       ArgumentCase { "Colour", withType ('r', 0x11223344) },
                       ArgumentCase { "Midi", withType ('m', 0x00903c7f) },
                       ArgumentCase { "TimeTag", withType ('t', 0x0102030405060708) },
                       ArgumentCase { "BlobOfFiveBytes", blob ("12345") },
                       ArgumentCase { "BlobOfFourBytes", blob ("1234") },
                       ArgumentCase { "True", withType ('T') },
                       ArgumentCase { "Nil", withType ('N') },
                       ArgumentCase { "Impulse", withType ('I') }),
    CaseName {});

TEST (OSCDatagramCodec, AMessageWithoutTypeTagsHasNoArguments)
{
    // "/ping" padded with NULs to 8 bytes and no type-tag string after it.
    const std::string ping ("/ping\0\0\0", 8);
    std::vector<RemoteMessage> got;
    ASSERT_TRUE (OSCDatagramCodec::decode (ping.data(), ping.size(), got));
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (got[0].address, "/ping");
    EXPECT_TRUE (got[0].arguments.empty());
}

TEST (OSCDatagramCodec, ANegativeBlobLengthIsRefused)
{
    // "/a" and ",b" each padded to four bytes, then a size word with the top bit set, negative as
    // a signed 32-bit value.
    const std::string datagram ("/a\0\0,b\0\0\xff\xff\xff\xfc", 12);
    EXPECT_FALSE (OSCDatagramCodec::isWellFormed (datagram.data(), datagram.size()));
}
} // namespace
