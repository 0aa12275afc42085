#include "ui/FooterComponent.h"

#include "ui/ColorScheme.h"
#include "ui/Typography.h"

FooterComponent::FooterComponent()
{
    using namespace ColorScheme;

    addAndMakeVisible (inputLabel);
    inputLabel.setJustificationType (juce::Justification::centredLeft);
    inputLabel.setColour (juce::Label::textColourId, TextSecondary);
    inputLabel.setTitle ("Input Device");
    inputLabel.setDescription ("Currently selected input device");

    addAndMakeVisible (reportBugButton);
    reportBugButton.setButtonText ("Report a Bug");
    reportBugButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    reportBugButton.setColour (juce::TextButton::buttonOnColourId, Primary.withAlpha ((juce::uint8) 0x33));
    reportBugButton.setColour (juce::TextButton::textColourOffId, Primary);
    reportBugButton.setColour (juce::TextButton::textColourOnId, Primary);
    reportBugButton.onClick = [this]
    {
        if (onReportBug)
            onReportBug();
    };

    addAndMakeVisible (outputLabel);
    outputLabel.setJustificationType (juce::Justification::centredRight);
    outputLabel.setColour (juce::Label::textColourId, TextSecondary);
    outputLabel.setTitle ("Output Device");
    outputLabel.setDescription ("Currently selected output device and channel pair");

    addChildComponent (notStartedLabel);
    notStartedLabel.setJustificationType (juce::Justification::centredLeft);
    notStartedLabel.setColour (juce::Label::textColourId, Warning);
    notStartedLabel.setTitle ("Audio Device Problem");

    setInputDevice ("(No Device)");
    setOutputDevice ("(No Device)", {});
}

void FooterComponent::setInputDevice (const juce::String& name)
{
    inputDeviceName = name;
    inputLabel.setText ("Input: " + name, juce::dontSendNotification);
}

void FooterComponent::setOutputDevice (const juce::String& deviceName, const juce::String& channels)
{
    outputDeviceName = deviceName;
    outputChannels = channels;

    auto text = "Output: " + deviceName;

    if (channels.isNotEmpty())
        text << " (" << channels << ")";

    outputLabel.setText (text, juce::dontSendNotification);
}

void FooterComponent::showWaitingFor (const juce::String& deviceName)
{
    inputLabel.setText ("Waiting for " + deviceName + " to return", juce::dontSendNotification);
}

void FooterComponent::showDeviceNotStarted (const juce::String& deviceName)
{
    notStartedLabel.setText ("Audio device '" + deviceName + "' did not start", juce::dontSendNotification);
    notStartedLabel.setVisible (true);
    inputLabel.setVisible (false);
}

void FooterComponent::clearDeviceNotStarted()
{
    notStartedLabel.setText ({}, juce::dontSendNotification);
    notStartedLabel.setVisible (false);
    inputLabel.setVisible (true);
}

void FooterComponent::resized()
{
    const auto W = juce::jmax (0, getWidth() - 20);
    const auto H = juce::jmax (0, getHeight() - 10);
    const auto font = Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular);

    for (auto* label : { &inputLabel, &outputLabel, &notStartedLabel })
        if (label->getFont() != font)
            label->setFont (font);

    inputLabel.setBounds (10, 5, W / 3, H);
    notStartedLabel.setBounds (inputLabel.getBounds());

    const auto O = juce::jmin (W / 3, W - W / 3);
    outputLabel.setBounds (10 + W - O, 5, O, H);

    const auto M = W - W / 3 - O;
    reportBugButton.setBounds (10 + W / 3 + (M - 100) / 2, 5, 100, H);
}

void FooterComponent::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::BackgroundDark.withAlpha ((juce::uint8) 0xF2));
    g.setColour (ColorScheme::Primary);
    g.fillRect (0, 0, getWidth(), juce::jmin (1, getHeight()));
}
