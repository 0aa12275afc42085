#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** The square grid of channel strips: the column count whose cells are largest,
    with 8-pixel gaps. A linked pair sits side by side: when only the last slot of a
    row is left for it, it starts the next row. Allocates nothing; runs on every resize.
*/
struct StripGridLayout
{
    static constexpr int gap = 8;

    int columns = 1;
    int rows = 0;
    int side = 0;
    /** The linked pairs, bit i for the pair starting at strip 2i. */
    std::uint64_t links = 0;

    /** The best grid for n strips in a viewport of vw x vh (n > 0, vw > 0, vh > 0). */
    static StripGridLayout compute (int n, int vw, int vh, std::uint64_t links = 0) noexcept;

    int getGridWidth() const noexcept { return columns * (side + gap) - gap; }
    int getGridHeight() const noexcept { return rows * (side + gap) - gap; }

    juce::Rectangle<int> getCell (int index) const noexcept;
    /** The slot (row by row, from 0) that strip `index` takes in a grid of `columns`. */
    static int slotOf (int index, int columns, std::uint64_t links) noexcept;

    /** Sizes the strips' container for a viewport of vw x vh and places the strips in
        the best grid; with no room, the strips get empty bounds at the origin. */
    static void layOut (juce::Component& container, const juce::Array<juce::Component*>& strips, int vw, int vh, std::uint64_t links = 0);
};
