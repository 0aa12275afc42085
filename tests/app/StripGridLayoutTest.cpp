#include "app/StripGridLayout.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct GridCase
{
    const char* name;
    int strips, vw, vh;
    int columns, rows, side, gridWidth, gridHeight;

    friend void PrintTo (const GridCase& c, std::ostream* os) { *os << c.name; }
};

class StripGrid : public ::testing::TestWithParam<GridCase>
{
};

TEST_P (StripGrid, FindsTheLargestSquareCells)
{
    const auto& c = GetParam();
    const auto grid = StripGridLayout::compute (c.strips, c.vw, c.vh);

    EXPECT_EQ (grid.columns, c.columns);
    EXPECT_EQ (grid.rows, c.rows);
    EXPECT_EQ (grid.side, c.side);
    EXPECT_EQ (grid.getGridWidth(), c.gridWidth);
    EXPECT_EQ (grid.getGridHeight(), c.gridHeight);
}

INSTANTIATE_TEST_SUITE_P (Viewports,
                          StripGrid,
                          ::testing::Values (GridCase { "EightInTheDefaultWindow", 8, 780, 500, 4, 2, 189, 780, 386 },
                                             GridCase { "OneStripTakesTheLargestSquare", 1, 780, 500, 1, 1, 500, 500, 500 },
                                             GridCase { "NarrowAndTallIsOneColumn", 32, 10, 500, 1, 32, 7, 7, 472 },
                                             GridCase { "NoPositiveCell", 32, 5, 100, 1, 32, 0, 0, 248 },
                                             GridCase { "EqualAreasPreferFewerColumns", 2, 100, 100, 1, 2, 46, 46, 100 }),
                          CaseName {});

TEST (StripGrid, CellsFillRowsLeftToRightWithGaps)
{
    const auto grid = StripGridLayout::compute (8, 780, 500);
    EXPECT_EQ (grid.getCell (0), juce::Rectangle<int> (0, 0, 189, 189));
    EXPECT_EQ (grid.getCell (3), juce::Rectangle<int> (591, 0, 189, 189));
    EXPECT_EQ (grid.getCell (5), juce::Rectangle<int> (197, 197, 189, 189));
}
} // namespace
