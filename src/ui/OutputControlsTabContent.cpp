#include "ui/OutputControlsTabContent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

OutputControlsTabContent::OutputControlsTabContent()
{
    using namespace ColorScheme;

    addAndMakeVisible (meter);

    for (auto* button : { &dimButton, &muteButton })
    {
        addAndMakeVisible (*button);
        button->setColour (juce::TextButton::buttonColourId, ButtonBackground);
        button->setColour (juce::TextButton::textColourOffId, TextPrimary);
        button->setColour (juce::TextButton::textColourOnId, BackgroundDarkest);
    }

    dimButton.setColour (juce::TextButton::buttonOnColourId, Warning);
    muteButton.setColour (juce::TextButton::buttonOnColourId, Error);
    dimButton.onClick = [this]
    {
        if (onDimClicked)
            onDimClicked();
    };
    muteButton.onClick = [this]
    {
        if (onMuteClicked)
            onMuteClicked();
    };
}

void OutputControlsTabContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto s = juce::jmin (h, 36);
    meter.setBounds ((juce::jmax (0, w - 16) - 136) / 2 + 8, s + 8, 136, juce::jmax (0, h - s - 16));

    // In the margin right of the meter, at its top.
    const auto x = meter.getRight() + 4;
    const auto bw = juce::jlimit (0, 56, w - x - 4);
    dimButton.setBounds (x, s + 8, bw, 28);
    muteButton.setBounds (x, s + 8 + 34, bw, 28);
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
