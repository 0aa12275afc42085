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

void StripGridLayout::layOut (juce::Component& container, const juce::Array<juce::Component*>& strips, int vw, int vh)
{
    const auto n = strips.size();

    if (n == 0)
    {
        container.setBounds (0, 0, vw, vh);
        return;
    }

    if (vw <= 0 || vh <= 0)
    {
        container.setBounds (0, 0, vw, 0);

        for (auto* strip : strips)
            strip->setBounds ({});

        return;
    }

    const auto grid = compute (n, vw, vh);
    container.setBounds (0, 0, juce::jmax (vw, grid.getGridWidth()), grid.getGridHeight());

    for (int i = 0; i < n; ++i)
        strips[i]->setBounds (grid.getCell (i));
}
