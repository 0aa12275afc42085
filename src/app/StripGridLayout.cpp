#include "app/StripGridLayout.h"

StripGridLayout StripGridLayout::compute (int n, int vw, int vh) noexcept
{
    StripGridLayout best;
    best.columns = 1;
    best.rows = n;
    best.side = 0;
    long long bestArea = 0;

    for (int c = 1; c <= n; ++c)
    {
        const auto rows = (n + c - 1) / c;
        const auto widthLeft = vw - gap * (c - 1);
        const auto heightLeft = vh - gap * (rows - 1);

        if (widthLeft <= 0 || heightLeft <= 0)
            continue;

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
    return { (index % columns) * (side + gap), (index / columns) * (side + gap), side, side };
}
