/*
 * Table-driven tests of NumberCoercion::toInt and toFloat, which read one remote argument as a
 * bounded int or float and report ok, outOfRange or wrongType. Each row pairs a named argument
 * with the outcome it must give. The row's value is compared only when that outcome is ok, so the
 * 0 in failing rows is never checked. A last test feeds whole messages and shows that anything but
 * exactly one argument is refused.
 */
#include "remote/NumberCoercion.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Outcome = NumberCoercion::Outcome;

// Non-finite inputs for both widths; casting these to float keeps them infinite or NaN.
constexpr auto inf = std::numeric_limits<double>::infinity();
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

// One table row: the argument to coerce, the outcome expected and the value expected on success.
template <typename Value>
struct CoercionCase
{
    // Used by CaseName as the test's name and by PrintTo, so failures show this name and not the
    // struct's bytes.
    const char* name;
    RemoteArgument argument;
    Outcome outcome;
    Value value;

    // Defined as a friend inside the struct so googletest finds it by argument-dependent lookup
    // for this row type.
    friend void PrintTo (const CoercionCase& c, std::ostream* os) { *os << c.name; }
};

using IntCase = CoercionCase<int>;
using FloatCase = CoercionCase<float>;

class IntArguments : public ::testing::TestWithParam<IntCase>
{
};

// The channel range of "/channel/select": 0-128.
TEST_P (IntArguments, AreReadAsTheClientMeantThem)
{
    // Both bounds are inclusive: 128 is accepted, 129 and -1 are outOfRange.
    const auto result = NumberCoercion::toInt (GetParam().argument, 0, 128);
    EXPECT_EQ (result.outcome, GetParam().outcome);

    // Failing rows carry a dummy value, so it is compared only when the coercion should succeed.
    if (GetParam().outcome == Outcome::ok)
    {
        EXPECT_EQ (result.value, GetParam().value);
    }
}

// Whole floats count as ints (7.0f gives 7, -0.0f gives 0) while any fraction is wrongType, not
// rounded. NaN, infinities and numeric strings are wrongType too. The 64-bit rows check that
// nothing is truncated: -(1 << 32) + 3 is -4294967293, whose low 32 bits alone would read as 3,
// yet it must be outOfRange.
INSTANTIATE_TEST_SUITE_P (
    Table,
    IntArguments,
    ::testing::Values (IntCase { "Int32", RemoteArgument::int32 (3), Outcome::ok, 3 },
                       IntCase { "Int32AtTheTop", RemoteArgument::int32 (128), Outcome::ok, 128 },
                       IntCase { "Int32OutOfRange", RemoteArgument::int32 (129), Outcome::outOfRange, 0 },
                       IntCase { "Int32Negative", RemoteArgument::int32 (-1), Outcome::outOfRange, 0 },
                       IntCase { "Int64", RemoteArgument::int64 (5), Outcome::ok, 5 },
                       IntCase { "Int64BeyondInt32", RemoteArgument::int64 ((juce::int64) 1 << 32), Outcome::outOfRange, 0 },
                       IntCase { "Int64BeyondInt32Negative", RemoteArgument::int64 (-((juce::int64) 1 << 32) + 3), Outcome::outOfRange, 0 },
                       IntCase { "WholeFloat32", RemoteArgument::float32 (7.0f), Outcome::ok, 7 },
                       IntCase { "WholeFloat32OutOfRange", RemoteArgument::float32 (200.0f), Outcome::outOfRange, 0 },
                       IntCase { "FractionalFloat32", RemoteArgument::float32 (2.5f), Outcome::wrongType, 0 },
                       IntCase { "NegativeZero", RemoteArgument::float32 (-0.0f), Outcome::ok, 0 },
                       IntCase { "WholeFloat64", RemoteArgument::float64 (128.0), Outcome::ok, 128 },
                       IntCase { "HugeWholeFloat64", RemoteArgument::float64 (1.0e300), Outcome::outOfRange, 0 },
                       IntCase { "FractionalFloat64", RemoteArgument::float64 (3.000001), Outcome::wrongType, 0 },
                       IntCase { "NaN", RemoteArgument::float64 (nan), Outcome::wrongType, 0 },
                       IntCase { "PlusInfinity", RemoteArgument::float32 ((float) inf), Outcome::wrongType, 0 },
                       IntCase { "MinusInfinity", RemoteArgument::float64 (-inf), Outcome::wrongType, 0 },
                       IntCase { "String", RemoteArgument::string ("3"), Outcome::wrongType, 0 }),
    CaseName {});

class FloatArguments : public ::testing::TestWithParam<FloatCase>
{
};

// The range of "/output/gain/db": -100 to +20.
TEST_P (FloatArguments, AreReadAsTheClientMeantThem)
{
    // Float bounds are inclusive as well: -100.0 is accepted and 20.5 is outOfRange.
    const auto result = NumberCoercion::toFloat (GetParam().argument, -100.0f, 20.0f);
    EXPECT_EQ (result.outcome, GetParam().outcome);

    if (GetParam().outcome == Outcome::ok)
    {
        EXPECT_EQ (result.value, GetParam().value);
    }
}

// 20.0000000001 is accepted as exactly 20.0f, since no float lies nearer, and it does not count as
// above the top. Unlike toInt, NaN and infinities are outOfRange here, not wrongType. Int64 min
// and -1e300 fall outside the range rather than overflowing.
INSTANTIATE_TEST_SUITE_P (
    Table,
    FloatArguments,
    ::testing::Values (FloatCase { "Float32", RemoteArgument::float32 (-6.5f), Outcome::ok, -6.5f },
                       FloatCase { "Float32OutOfRange", RemoteArgument::float32 (20.5f), Outcome::outOfRange, 0 },
                       FloatCase { "Float64", RemoteArgument::float64 (-100.0), Outcome::ok, -100.0f },
                       FloatCase { "Float64RoundedToTheTop", RemoteArgument::float64 (20.0000000001), Outcome::ok, 20.0f },
                       FloatCase { "Float64BeyondFloat", RemoteArgument::float64 (-1.0e300), Outcome::outOfRange, 0 },
                       FloatCase { "Int32", RemoteArgument::int32 (-12), Outcome::ok, -12.0f },
                       FloatCase { "Int32OutOfRange", RemoteArgument::int32 (21), Outcome::outOfRange, 0 },
                       FloatCase { "Int64", RemoteArgument::int64 (20), Outcome::ok, 20.0f },
                       FloatCase { "Int64Huge", RemoteArgument::int64 (std::numeric_limits<juce::int64>::min()), Outcome::outOfRange, 0 },
                       FloatCase { "NaN", RemoteArgument::float32 ((float) nan), Outcome::outOfRange, 0 },
                       FloatCase { "Float64NaN", RemoteArgument::float64 (nan), Outcome::outOfRange, 0 },
                       FloatCase { "PlusInfinity", RemoteArgument::float64 (inf), Outcome::outOfRange, 0 },
                       FloatCase { "MinusInfinity", RemoteArgument::float32 ((float) -inf), Outcome::outOfRange, 0 },
                       FloatCase { "String", RemoteArgument::string ("1"), Outcome::wrongType, 0 }),
    CaseName {});

// The message overloads take the single argument out of the message: none or two arguments give
// wrongType, whatever the values.
TEST (NumberCoercion, AMessageNeedsExactlyOneArgument)
{
    const RemoteMessage none { "/channel/select", {} };
    const RemoteMessage two { "/output/gain/db", { RemoteArgument::float32 (1.0f), RemoteArgument::float32 (2.0f) } };
    const RemoteMessage one { "/output/pair", { RemoteArgument::float64 (2.0) } };

    EXPECT_EQ (NumberCoercion::toInt (none, 0, 128).outcome, Outcome::wrongType);
    EXPECT_EQ (NumberCoercion::toFloat (two, -100.0f, 20.0f).outcome, Outcome::wrongType);
    // A float64 argument of 2.0 through the message overload is read as the int 2, within 0-63.
    EXPECT_EQ (NumberCoercion::toInt (one, 0, 63).value, 2);
}
} // namespace
