/*
 * Places the meter bridge's meters in a grid that fits the viewport. compute chooses the columns
 * and cell size, getCell turns an index into bounds, and layOut applies the result to the bridge
 * and to each meter.
 */
#include "app/MeterBridgeLayout.h"

namespace
{
/** Columns for n meters in a width: as many of the narrowest as fit, then spread
    evenly over the rows they need, so that the last row is not a stub. */
void fitColumns (MeterBridgeLayout& layout, int n, int vw) noexcept
{
    // For example, with n = 10 and vw = 100, fit = 103 / 21 = 4, rows = 3 and columns = 4, so the
    // rows hold 4, 4 and 2 meters, and width = (100 - 9) / 4 = 22.
    const auto fit = juce::jlimit (1, n, (vw + MeterBridgeLayout::columnGap) / (MeterBridgeLayout::minWidth + MeterBridgeLayout::columnGap));
    layout.rows = (n + fit - 1) / fit;
    layout.columns = (n + layout.rows - 1) / layout.rows;
    layout.width = juce::jlimit (0, MeterBridgeLayout::maxWidth, (vw - MeterBridgeLayout::columnGap * (layout.columns - 1)) / layout.columns);
}
} // namespace

MeterBridgeLayout MeterBridgeLayout::compute (int n, int vw, int vh, int scrollBarWidth) noexcept
{
    MeterBridgeLayout layout;
    fitColumns (layout, n, vw);
    // With vh = 200 and 3 rows, height = (200 - 16) / 3 = 61, which is at least 60, so the bridge
    // does not scroll.
    layout.height = (vh - rowGap * (layout.rows - 1)) / layout.rows;

    if (layout.height >= minHeight)
        return layout;

    layout.scrolls = true;
    // The scroll bar narrows the usable width, so the columns are fitted again, and there may be
    // fewer of them.
    fitColumns (layout, n, vw - scrollBarWidth);
    layout.height = minHeight;
    return layout;
}

juce::Rectangle<int> MeterBridgeLayout::getCell (int index) const noexcept
{
    // With 4 columns, a width of 22 and a height of 61, index 5 is at column 1 and row 1, which
    // gives (25, 69).
    return { (index % columns) * (width + columnGap), (index / columns) * (height + rowGap), width, height };
}

void MeterBridgeLayout::layOut (juce::Component& bridge, const juce::Array<juce::Component*>& meters, int vw, int vh, int scrollBarWidth)
{
    const auto n = meters.size();

    // Here compute, whose division needs n > 0, is never reached.
    if (n == 0 || vw <= 0 || vh <= 0)
    {
        bridge.setBounds (0, 0, juce::jmax (vw, 0), 0);

        for (auto* meter : meters)
            meter->setBounds ({});

        return;
    }

    const auto layout = compute (n, vw, vh, scrollBarWidth);
    // A bridge that does not scroll fills the viewport's height.
    bridge.setBounds (0, 0, vw - (layout.scrolls ? scrollBarWidth : 0), layout.scrolls ? layout.getBridgeHeight() : vh);

    for (int i = 0; i < n; ++i)
        meters[i]->setBounds (layout.getCell (i));
}
