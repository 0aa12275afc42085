/*
 * Chooses the column count that gives the largest square strips in a viewport and places each
 * strip in its cell. slotOf walks the strips in order and skips the last slot of a row when a
 * linked pair would start there, so the pair stays side by side. compute tries every column count
 * from 1 to n and keeps the largest side, and layOut sizes the container and sets each strip's
 * bounds.
 */
#include "app/StripGridLayout.h"

namespace
{
bool startsLinkedPair (int index, std::uint64_t links) noexcept
{
    // Only an even strip can start a pair, and only pairs below 64 are tested, because shifting a
    // 64-bit mask by 64 or more is undefined.
    return index % 2 == 0 && index / 2 < 64 && ((links >> (index / 2)) & 1u) != 0;
}
} // namespace

int StripGridLayout::slotOf (int index, int columns, std::uint64_t links) noexcept
{
    auto slot = 0;

    // With 3 columns and bit 1 set (pair at strips 2 and 3): strip 0 is slot 0, strip 1 slot 1;
    // strip 2 would land on the last column, so it moves to slot 3 and strip 3 takes slot 4. With
    // one column nothing is skipped.
    for (int i = 0;; ++i)
    {
        if (columns > 1 && startsLinkedPair (i, links) && slot % columns == columns - 1)
            ++slot;

        if (i == index)
            return slot;

        ++slot;
    }
}

StripGridLayout StripGridLayout::compute (int n, int vw, int vh, std::uint64_t links) noexcept
{
    StripGridLayout best;
    best.columns = 1;
    best.rows = n;
    best.side = 0;
    best.links = links;
    long long bestArea = 0;

    for (int c = 1; c <= n; ++c)
    {
        // The row count follows from the last strip's slot, so skipped slots can add a row.
        const auto rows = slotOf (n - 1, c, links) / c + 1;
        const auto widthLeft = vw - gap * (c - 1);
        const auto heightLeft = vh - gap * (rows - 1);

        if (widthLeft <= 0 || heightLeft <= 0)
            continue;

        // The side is limited by the width first, then by the height. For 4 strips in 400 x 100: 1
        // column gives 19, 2 and 3 give 46, and 4 columns give 94, which wins.
        auto s = widthLeft / c;

        if ((long long) rows * s > heightLeft)
            s = heightLeft / rows;

        // Strictly greater: among equal areas the fewest columns win.
        if (s > 0 && (long long) s * s > bestArea)
        {
            best.columns = c;
            best.rows = rows;
            best.side = s;
            bestArea = (long long) s * s;
        }
    }

    return best;
}

juce::Rectangle<int> StripGridLayout::getCell (int index) const noexcept
{
    const auto slot = slotOf (index, columns, links);
    return { (slot % columns) * (side + gap), (slot / columns) * (side + gap), side, side };
}

void StripGridLayout::layOut (juce::Component& container, const juce::Array<juce::Component*>& strips, int vw, int vh, std::uint64_t links)
{
    const auto n = strips.size();

    if (n == 0)
    {
        container.setBounds (0, 0, vw, vh);
        return;
    }

    if (vw <= 0 || vh <= 0)
    {
        // With no room, the container keeps the viewport width at zero height and every strip gets
        // empty bounds.
        container.setBounds (0, 0, vw, 0);

        for (auto* strip : strips)
            strip->setBounds ({});

        return;
    }

    const auto grid = compute (n, vw, vh, links);
    // The container is at least as wide as the viewport and exactly as tall as the grid.
    container.setBounds (0, 0, juce::jmax (vw, grid.getGridWidth()), grid.getGridHeight());

    for (int i = 0; i < n; ++i)
        strips[i]->setBounds (grid.getCell (i));
}
