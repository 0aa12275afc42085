/*
 * Checks MeterBridgeLayout::compute, which takes a meter count, a viewport width and height, and
 * 8. It gives back columns, rows, meter size, whether the bridge scrolls, and each meter's cell.
 * The cases set the row count to the fewest rows the narrowest meters allow, then spread meters
 * evenly. For example, 32 meters at most 22 per row need ceil(32/22) = 2 rows, then ceil(32/2) =
 * 16 columns. 64 meters give 3 rows of 22, and 128 give 6 rows of 22.
 */
#include "app/MeterBridgeLayout.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct BridgeCase
{
    const char* name;
    int meters, vw, vh;
    int columns, rows, width, height;
    bool scrolls;

    friend void PrintTo (const BridgeCase& c, std::ostream* os) { *os << c.name; }
};

class BridgeRows : public ::testing::TestWithParam<BridgeCase>
{
};

TEST_P (BridgeRows, AsFewRowsAsTheNarrowestMetersAllowFilledEvenly)
{
    const auto& c = GetParam();
    const auto layout = MeterBridgeLayout::compute (c.meters, c.vw, c.vh, 8);

    EXPECT_EQ (layout.columns, c.columns);
    EXPECT_EQ (layout.rows, c.rows);
    EXPECT_EQ (layout.width, c.width);
    EXPECT_EQ (layout.height, c.height);
    EXPECT_EQ (layout.scrolls, c.scrolls);
    // A scrolling bridge must fit 8 pixels narrower than the viewport. A bridge that does not
    // scroll must fit the full width and height.
    EXPECT_LE (layout.getBridgeWidth(), c.scrolls ? c.vw - 8 : c.vw);

    if (! c.scrolls)
    {
        EXPECT_LE (layout.getBridgeHeight(), c.vh);
    }
}

// 530 x 500 is the default window's centre beside the Tracks panel.
INSTANTIATE_TEST_SUITE_P (Viewports,
                          BridgeRows,
                          ::testing::Values (BridgeCase { "SixtyFourInTheDefaultWindow", 64, 530, 500, 22, 3, 21, 161, false },
                                             BridgeCase { "HundredTwentyEightStillFitWithoutScrolling", 128, 530, 500, 22, 6, 21, 76, false },
                                             BridgeCase { "ThirtyTwoInTwoRows", 32, 530, 500, 16, 2, 30, 246, false },
                                             BridgeCase { "FewInputsKeepTheWidestMeters", 8, 780, 500, 8, 1, 32, 500, false },
                                             BridgeCase { "TooLowScrollsAtTheSmallestHeight", 128, 530, 200, 22, 6, 20, 60, true },
                                             BridgeCase { "AScrollBarTakesItsWidthFirst", 25, 524, 50, 13, 2, 32, 60, true },
                                             BridgeCase { "NarrowerThanOneMeterIsOneColumn", 3, 10, 500, 1, 3, 10, 161, false }),
                          CaseName {});

TEST (BridgeRows, CellsFillRowsLeftToRight)
{
    const auto layout = MeterBridgeLayout::compute (64, 530, 500, 8);
    // Row 0 holds indices 0 to 21, and index 21 sits at x = 21 × 24, so columns are 24 apart.
    // Index 36 is column 36 − 22 = 14 of row 1, at y = 161 + 8 = 169.
    EXPECT_EQ (layout.getCell (0), juce::Rectangle<int> (0, 0, 21, 161));
    EXPECT_EQ (layout.getCell (21), juce::Rectangle<int> (21 * 24, 0, 21, 161));
    EXPECT_EQ (layout.getCell (36), juce::Rectangle<int> (14 * 24, 169, 21, 161));
}
} // namespace
