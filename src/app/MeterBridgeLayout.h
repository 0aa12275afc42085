#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The meter bridge's rows: as few as the narrowest meters allow, filled evenly and
    as tall as the viewport lets them be. Only when even meters of the smallest
    height do not fit does the bridge grow taller than the viewport, which then
    scrolls. Allocates nothing; runs on every resize.
*/
struct MeterBridgeLayout
{
    static constexpr int minWidth = 18;
    static constexpr int maxWidth = 32;
    static constexpr int minHeight = 60;
    static constexpr int columnGap = 3;
    static constexpr int rowGap = 8;

    int columns = 1;
    int rows = 0;
    int width = 0;
    int height = 0;
    bool scrolls = false;

    /** The rows of n meters (n > 0) in a viewport of vw x vh; a scroll bar, when
        needed, takes scrollBarWidth off the width. */
    static MeterBridgeLayout compute (int n, int vw, int vh, int scrollBarWidth) noexcept;

    int getBridgeWidth() const noexcept { return columns * (width + columnGap) - columnGap; }
    int getBridgeHeight() const noexcept { return rows * (height + rowGap) - rowGap; }

    juce::Rectangle<int> getCell (int index) const noexcept;

    /** Sizes the bridge for a viewport of vw x vh and places the meters; with no
        room, the meters get empty bounds at the origin. */
    static void layOut (juce::Component& bridge, const juce::Array<juce::Component*>& meters, int vw, int vh, int scrollBarWidth);
};
