/*
 * Paints a rounded horizontal bar whose length and colour follow a meter-scale position, and tells
 * the meter base which strip differs between two shown states, so only that strip is repainted.
 */
#include "channels/MiniMeter.h"

#include "look/ColorScheme.h"

#include <cmath>

juce::Colour MiniMeter::colourForPosition (float p)
{
    using namespace ColorScheme;

    // Three bands: low colour below 0.66, low fading to mid up to 0.83, then mid fading to high,
    // held at high from 1.0; 0.745 gives the halfway low-mid blend.
    if (p < 0.66f)
        return MeterLow;

    if (p < 0.83f)
        return MeterLow.interpolatedWith (MeterMid, (p - 0.66f) / 0.17f);

    return MeterMid.interpolatedWith (MeterHigh, juce::jmin (1.0f, (p - 0.83f) / 0.17f));
}

juce::Rectangle<int> MiniMeter::getChangedArea (const Shown& before, const Shown& after) const
{
    const auto w = (float) getWidth();
    // The whole bar changes colour near full scale; below, only its end moves.
    const auto from = colourForPosition (before.position) == colourForPosition (after.position)
                          ? juce::jmin (before.position, after.position)
                          : 0.0f;
    const auto to = juce::jmax (before.position, after.position);

    // Padded 3 px each side: width 40, from 0.2 to 0.5 in one colour, gives x from 5 to 23.
    return getLocalBounds().withLeft ((int) std::floor (from * w) - 3).withRight ((int) std::ceil (to * w) + 3);
}

void MiniMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (ColorScheme::MeterBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    const auto p = levelToPosition (displayLevel);

    if (p > 0.0f)
    {
        g.setColour (colourForPosition (p));
        g.fillRoundedRectangle (0.0f, 0.0f, p * w, h, 2.0f);
    }
}
