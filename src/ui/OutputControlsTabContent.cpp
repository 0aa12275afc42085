#include "ui/OutputControlsTabContent.h"

#include "ui/ColorScheme.h"
#include "ui/Typography.h"

OutputControlsTabContent::OutputControlsTabContent()
{
    addAndMakeVisible (meter);
}

void OutputControlsTabContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto s = juce::jmin (h, 36);
    meter.setBounds ((juce::jmax (0, w - 16) - 136) / 2 + 8, s + 8, 136, juce::jmax (0, h - s - 16));
}

void OutputControlsTabContent::paint (juce::Graphics& g)
{
    using namespace ColorScheme;

    const auto w = getWidth();
    const auto s = juce::jmin (getHeight(), 36);

    g.fillAll (BackgroundDark.withAlpha ((juce::uint8) 0x99));
    g.setColour (BackgroundMedium.withAlpha ((juce::uint8) 0xCC));
    g.fillRect (0, 0, w, s);

    g.setColour (TextPrimary);
    g.setFont (Typography::getFont (Typography::Style::Body, Typography::Weight::Regular));
    g.drawText ("Output", juce::Rectangle<int> (16, 0, juce::jmax (0, w - 32), s), juce::Justification::centredLeft, false);

    g.setColour (Primary);
    g.fillRect (0, s - 1, w, 1);
}
