/*
 * Checks the grid that lays out channel strips in square cells. For each viewport, it compares the
 * number of columns and rows, the cell side and the grid size with expected numbers. It then
 * checks that every cell ends within the grid height and that each linked pair shares a row, the
 * second cell one gap right of the first. A last test pins exact cell rectangles.
 */
#include "app/StripGridLayout.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
struct GridCase
{
    const char* name;
    int strips;
    /** The linked pairs, bit i for the pair starting at strip 2i. */
    std::uint64_t links;
    int vw, vh;
    int columns, rows, side, gridWidth, gridHeight;

    friend void PrintTo (const GridCase& c, std::ostream* os) { *os << c.name; }
};

class StripGrid : public ::testing::TestWithParam<GridCase>
{
};

TEST_P (StripGrid, FindsTheLargestSquareCells)
{
    const auto& c = GetParam();
    const auto grid = StripGridLayout::compute (c.strips, c.vw, c.vh, c.links);

    EXPECT_EQ (grid.columns, c.columns);
    EXPECT_EQ (grid.rows, c.rows);
    EXPECT_EQ (grid.side, c.side);
    EXPECT_EQ (grid.getGridWidth(), c.gridWidth);
    EXPECT_EQ (grid.getGridHeight(), c.gridHeight);

    // Every strip stays inside the grid, and a linked pair sits side by side.
    for (int i = 0; i < c.strips; ++i)
    {
        EXPECT_LE (grid.getCell (i).getBottom(), grid.getGridHeight()) << "strip " << i;

        if (i % 2 == 0 && i + 1 < c.strips && ((c.links >> (i / 2)) & 1u) != 0)
        {
            EXPECT_EQ (grid.getCell (i + 1).getY(), grid.getCell (i).getY()) << "pair at strip " << i;
            EXPECT_EQ (grid.getCell (i + 1).getX(), grid.getCell (i).getRight() + StripGridLayout::gap) << "pair at strip " << i;
        }
    }
}

// With a gap of 8, the numbers add up: 4×189 + 3×8 = 780 wide and 2×189 + 8 = 386 high. For six
// strips in 600×400 with a pair at strips 2 and 3, three columns would push the pair to the next
// row and need three rows of at most (400−16)/3 = 128, so four columns of 144 win.
INSTANTIATE_TEST_SUITE_P (Viewports,
                          StripGrid,
                          ::testing::Values (GridCase { "EightInTheDefaultWindow", 8, 0, 780, 500, 4, 2, 189, 780, 386 },
                                             GridCase { "OneStripTakesTheLargestSquare", 1, 0, 780, 500, 1, 1, 500, 500, 500 },
                                             GridCase { "NarrowAndTallIsOneColumn", 32, 0, 10, 500, 1, 32, 7, 7, 472 },
                                             GridCase { "NoPositiveCell", 32, 0, 5, 100, 1, 32, 0, 0, 248 },
                                             GridCase { "EqualAreasPreferFewerColumns", 2, 0, 100, 100, 1, 2, 46, 46, 100 },
                                             GridCase { "APairGivenTheLastSlotStartsTheNextRow", 8, 0b10, 700, 700, 3, 3, 228, 700, 700 },
                                             GridCase { "APairThatWouldWrapMakesFourColumnsBest", 6, 0b10, 600, 400, 4, 2, 144, 600, 296 },
                                             GridCase { "PairsInTheDefaultWindowNeedNoGap", 8, 0b1111, 780, 500, 4, 2, 189, 780, 386 }),
                          CaseName {});

TEST (StripGrid, CellsFillRowsLeftToRightWithGaps)
{
    const auto grid = StripGridLayout::compute (8, 780, 500);
    // Cell 5 sits in row 1, column 1, so both of its offsets are 189 + 8 = 197.
    EXPECT_EQ (grid.getCell (0), juce::Rectangle<int> (0, 0, 189, 189));
    EXPECT_EQ (grid.getCell (3), juce::Rectangle<int> (591, 0, 189, 189));
    EXPECT_EQ (grid.getCell (5), juce::Rectangle<int> (197, 197, 189, 189));
}
} // namespace
