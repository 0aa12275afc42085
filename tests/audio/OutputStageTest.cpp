/*
 * Checks that OutputStage::apply clamps samples to full scale, writes 0 for infinities and NaNs,
 * and passes in-range values (denormals included) through unchanged. Each table value is placed at
 * every one of 37 positions in a block otherwise holding 0.5, so it is tried in every lane of the
 * block.
 */
#include "audio/OutputStage.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct OutputStageCase
{
    const char* name;
    float in;
    float expected;

    // Printing only the name makes googletest label a failing case by its name instead of dumping
    // the struct's bytes.
    friend void PrintTo (const OutputStageCase& c, std::ostream* os) { *os << c.name; }
};

class OutputStageTable : public ::testing::TestWithParam<OutputStageCase>
{
};

// 37 samples: whole vectors and a scalar tail, where a vectorised clip and its
// tail have been seen to treat NaN differently.
TEST_P (OutputStageTable, EverySampleOfABlockIsFiniteAndWithinFullScale)
{
    const auto& c = GetParam();

    for (int position = 0; position < 37; ++position)
    {
        std::vector<float> block (37, 0.5f);
        // Every other sample is 0.5, inside full scale, so apply must leave it exactly as it was.
        block[(size_t) position] = c.in;

        OutputStage::apply (block.data(), (int) block.size());

        // The comparison is exact, so a NaN or infinity must come out as exactly 0.0f.
        ASSERT_EQ (block[(size_t) position], c.expected) << "at sample " << position;
        // The neighbour checked is sample 1 when the test value sits at 0, and sample 0 otherwise;
        // at position 5, for example, sample 0 is checked.
        ASSERT_EQ (block[(size_t) (position == 0 ? 1 : 0)], 0.5f) << "a neighbour changed";
    }
}

constexpr auto inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P (
    Table,
    OutputStageTable,
    ::testing::Values (
        OutputStageCase { "Normal", 0.25f, 0.25f },
        OutputStageCase { "NormalNegative", -0.75f, -0.75f },
        OutputStageCase { "FullScaleItself", 1.0f, 1.0f },
        OutputStageCase { "AboveFullScale", 3.98f, 1.0f },
        OutputStageCase { "BelowNegativeFullScale", -2.5f, -1.0f },
        OutputStageCase { "LargestFloat", std::numeric_limits<float>::max(), 1.0f },
        OutputStageCase { "PlusInfinity", inf, 0.0f },
        OutputStageCase { "MinusInfinity", -inf, 0.0f },
        OutputStageCase { "QuietNaN", std::numeric_limits<float>::quiet_NaN(), 0.0f },
        OutputStageCase { "NegativeNaN", -std::numeric_limits<float>::quiet_NaN(), 0.0f },
        OutputStageCase { "Denormal", std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min() }),
    CaseName {});
} // namespace
