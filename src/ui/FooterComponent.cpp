/*
 * Keeps the bottom bar's texts. The output label is set directly. The input label shows the
 * current input text, or, while any notice is held, every notice joined together in the error
 * colour. Notices are stored by source key, so each source has at most one notice and clears it
 * with an empty text; the device-start notice uses the key "device". resized splits the width into
 * thirds and puts the session label and the report button in the middle third.
 */
#include "ui/FooterComponent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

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

    addChildComponent (sessionLabel);
    sessionLabel.setJustificationType (juce::Justification::centredLeft);
    sessionLabel.setColour (juce::Label::textColourId, TextSecondary);
    sessionLabel.setTitle ("Session");
    sessionLabel.setDescription ("The studio session this window belongs to");

    setInputDevice ("(No Device)");
    setOutputDevice ("(No Device)", {});
}

void FooterComponent::setInputDevice (const juce::String& name)
{
    inputDeviceName = name;
    // showWaitingFor overwrites this same text, so the waiting message stays until the next
    // setInputDevice.
    inputText = "Input: " + name;
    showInputText();
}

void FooterComponent::setOutputDevice (const juce::String& deviceName, const juce::String& channels)
{
    outputDeviceName = deviceName;
    outputChannels = channels;

    auto text = "Output: " + deviceName;

    // An empty channel text leaves out the parentheses, for example "Output: X" rather than
    // "Output: X (3-4)".
    if (channels.isNotEmpty())
        text << " (" << channels << ")";

    outputLabel.setText (text, juce::dontSendNotification);
}

void FooterComponent::showWaitingFor (const juce::String& deviceName)
{
    inputText = "Waiting for " + deviceName + " to return";
    showInputText();
}

void FooterComponent::setNotice (const juce::String& source, const juce::String& text)
{
    if (text.isEmpty())
        notices.remove (juce::StringRef (source));
    else
        notices.set (source, text);

    showInputText();
}

void FooterComponent::setSession (const juce::String& displayName)
{
    sessionLabel.setText (displayName.isEmpty() ? juce::String() : "Session: " + displayName, juce::dontSendNotification);
    sessionLabel.setTooltip (sessionLabel.getText());
    sessionLabel.setVisible (displayName.isNotEmpty());
    // Showing or hiding the session label changes where the button goes, so the layout is rebuilt.
    resized();
}

void FooterComponent::showInputText()
{
    const auto problems = notices.getAllValues();
    // Notices from two sources, "a" and "b", display as "a | b" and hide the input text until both
    // are cleared.
    inputLabel.setText (problems.isEmpty() ? inputText : problems.joinIntoString (" | "), juce::dontSendNotification);
    inputLabel.setColour (juce::Label::textColourId, problems.isEmpty() ? ColorScheme::TextSecondary : ColorScheme::Error);
    // The tooltip is set only while notices are shown.
    inputLabel.setTooltip (problems.isEmpty() ? juce::String() : inputLabel.getText());
}

void FooterComponent::showDeviceNotStarted (const juce::String& deviceName)
{
    setNotice ("device", "Audio device '" + deviceName + "' did not start");
}

void FooterComponent::clearDeviceNotStarted()
{
    setNotice ("device", {});
}

void FooterComponent::resized()
{
    const auto W = juce::jmax (0, getWidth() - 20);
    const auto H = juce::jmax (0, getHeight() - 10);
    const auto font = Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular);

    // The caption font is read at each layout and set only on labels whose font differs.
    for (auto* label : { &inputLabel, &outputLabel, &sessionLabel })
        if (label->getFont() != font)
            label->setFont (font);

    inputLabel.setBounds (10, 5, W / 3, H);

    // The output column is a third of W, rounded down; the middle M gets the remainder. For W 301:
    // input 100, output 100, M 101.
    const auto O = juce::jmin (W / 3, W - W / 3);
    outputLabel.setBounds (10 + W - O, 5, O, H);

    const auto M = W - W / 3 - O;

    if (sessionLabel.isVisible())
    {
        // The session's name to the left of the button, which keeps to the right.
        const auto button = juce::jmin (100, M);
        // The button takes up to 100 pixels at the right of the middle; the session label gets the
        // rest.
        sessionLabel.setBounds (10 + W / 3, 5, M - button, H);
        reportBugButton.setBounds (10 + W / 3 + M - button, 5, button, H);
        return;
    }

    // With no session, a 100-wide button is centred in the middle third. For W 300, M is 100 and
    // the button starts at x 110.
    reportBugButton.setBounds (10 + W / 3 + (M - 100) / 2, 5, 100, H);
}

void FooterComponent::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::BackgroundDark.withAlpha ((juce::uint8) 0xF2));
    g.setColour (ColorScheme::Primary);
    // A 1-pixel top line in the primary colour, or none when the height is zero.
    g.fillRect (0, 0, getWidth(), juce::jmin (1, getHeight()));
}
