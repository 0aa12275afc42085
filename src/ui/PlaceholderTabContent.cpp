/*
 * Paints a tab with no real content yet: its tint with a border, its name centred, and a caption
 * below the name.
 */
#include "ui/PlaceholderTabContent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

PlaceholderTabContent::PlaceholderTabContent (const juce::String& nameToShow, juce::Colour tintToUse)
    : name (nameToShow), tint (tintToUse)
{
}

void PlaceholderTabContent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (tint);
    g.setColour (ColorScheme::BorderNormal);
    g.drawRect (getLocalBounds(), 1);

    g.setColour (ColorScheme::TextPrimary);
    g.setFont (Typography::getFont (Typography::Style::Title, Typography::Weight::Regular));
    g.drawText (name, getLocalBounds(), juce::Justification::centred, true);

    // The caption starts 30 px below the centre, under the name; jmax keeps its height from going
    // negative, so at a height of 40 the top is 50 and the height is 0.
    const auto top = h / 2 + 30;
    g.setColour (ColorScheme::TextSecondary);
    g.setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
    g.drawText ("(Placeholder - content coming soon)", juce::Rectangle<int> (0, top, w, juce::jmax (0, h - top)), juce::Justification::centred, true);
}
