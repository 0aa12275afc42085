/*
 * Turns a text into a grid of QR modules with libqrencode and paints it. setText encodes again
 * only when the text changes, and it keeps the grid; paint scales that grid to whole pixels per
 * module inside a white square with a quiet zone.
 */
#include "ui/QRCodeView.h"

#include <qrencode.h>

std::vector<std::vector<bool>> QRCodeView::encode (const juce::String& text)
{
    std::vector<std::vector<bool>> rows;

    // Empty text gives an empty grid, and paint then draws nothing.
    if (text.isEmpty())
        return rows;

    // Version 0 lets the library choose the smallest version that fits, with medium error
    // correction and 8-bit, case-sensitive encoding.
    auto* code = QRcode_encodeString (text.toRawUTF8(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);

    // Null when the text cannot be encoded, for example when it is too long; the view then stays
    // blank.
    if (code == nullptr)
        return rows;

    for (int y = 0; y < code->width; ++y)
    {
        rows.emplace_back();

        // Only bit 0 of each byte marks a dark module.
        for (int x = 0; x < code->width; ++x)
            rows.back().push_back ((code->data[y * code->width + x] & 1) != 0);
    }

    QRcode_free (code);
    return rows;
}

void QRCodeView::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    modules = encode (text);
    repaint();
}

void QRCodeView::paint (juce::Graphics& g)
{
    if (modules.empty())
        return;

    // Four modules of quiet zone around, whole pixels per module so that cameras read it.
    const auto count = (int) modules.size() + 8;
    const auto side = juce::jmin (getWidth(), getHeight());
    // Example: 21 modules plus 8 gives 29; in a 200-px square, cell is 6, the code is 174 px and
    // it is offset by 13 on each side. When the side is under count pixels, cell stays 1 and the
    // origin goes negative.
    const auto cell = juce::jmax (1, side / count);
    const auto origin = juce::Point<int> ((getWidth() - cell * count) / 2, (getHeight() - cell * count) / 2);

    g.setColour (juce::Colours::white);
    g.fillRect (origin.x, origin.y, cell * count, cell * count);
    g.setColour (juce::Colours::black);

    for (size_t y = 0; y < modules.size(); ++y)
        for (size_t x = 0; x < modules[y].size(); ++x)
            if (modules[y][x])
                g.fillRect (origin.x + cell * (4 + (int) x), origin.y + cell * (4 + (int) y), cell, cell);
}
