#include "channels/MiniMeter.h"

#include "ui/ColorScheme.h"

juce::Colour MiniMeter::colourForPosition (float p)
{
    using namespace ColorScheme;

    if (p < 0.66f)
        return MeterLow;

    if (p < 0.83f)
        return MeterLow.interpolatedWith (MeterMid, (p - 0.66f) / 0.17f);

    return MeterMid.interpolatedWith (MeterHigh, juce::jmin (1.0f, (p - 0.83f) / 0.17f));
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
