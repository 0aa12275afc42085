/*
 * Builds the Web Remote settings panel: a toggle, a port editor, status, address, PIN and phone
 * labels, three buttons and a QR code view. User actions leave through the on... callbacks.
 * Outside code fills the panel through the setters, and none of them fire those callbacks. The
 * port is kept as an int beside the editor's text, and commitPort accepts a typed value only in 1
 * to 65535 and reports it only when it differs. resized puts a square code at the right and splits
 * the rest into a settings column and an address column.
 */
#include "ui/WebRemoteTabContent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

WebRemoteTabContent::WebRemoteTabContent()
{
    using namespace ColorScheme;

    addAndMakeVisible (enableToggle);
    enableToggle.setColour (juce::ToggleButton::textColourId, TextSecondary);
    enableToggle.setColour (juce::ToggleButton::tickColourId, Primary);
    enableToggle.onClick = [this]
    {
        if (onEnabledChanged)
            onEnabledChanged (enableToggle.getToggleState());
    };

    // Each tuple is a label, its starting text and its colour. All of them get the caption font,
    // which pinValue overrides just below.
    for (auto [label, text, colour] : { std::tuple { &portLabel, "Port:", TextSecondary },
                                        std::tuple { &portHint, "(or the next free up to +9)", TextTertiary },
                                        std::tuple { &statusLabel, "Status:", TextSecondary },
                                        std::tuple { &statusValue, "Disabled", TextPrimary },
                                        std::tuple { &urlLabel, "Address:", TextSecondary },
                                        std::tuple { &urlValue, "", Primary },
                                        std::tuple { &pinLabel, "PIN:", TextSecondary },
                                        std::tuple { &pinValue, "", TextPrimary },
                                        std::tuple { &phonesLabel, "Connected:", TextSecondary },
                                        std::tuple { &phonesValue, "No phones", TextPrimary },
                                        std::tuple { &advertisingValue, "", TextTertiary } })
    {
        addAndMakeVisible (*label);
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::topLeft);
        label->setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
        label->setColour (juce::Label::textColourId, colour);
    }

    pinValue.setFont (Typography::getFont (Typography::Style::Title, Typography::Weight::Bold));

    addAndMakeVisible (portEditor);
    // At most 5 digits, so no sign can be typed; 9080 matches the port member's starting value.
    portEditor.setInputRestrictions (5, "0123456789");
    portEditor.setText ("9080", juce::dontSendNotification);
    portEditor.setColour (juce::TextEditor::backgroundColourId, BackgroundMedium);
    portEditor.setColour (juce::TextEditor::textColourId, Primary);
    portEditor.setColour (juce::TextEditor::outlineColourId, Primary);
    portEditor.onReturnKey = [this]
    { commitPort(); };
    // Return and focus loss both commit; the second call sees the same value and reports nothing.
    portEditor.onFocusLost = [this]
    { commitPort(); };

    for (auto* button : { &copyButton, &newPinButton, &forgetButton })
        addAndMakeVisible (*button);

    copyButton.onClick = [this]
    { copyToClipboard(); };
    newPinButton.onClick = [this]
    {
        if (onNewPin)
            onNewPin();
    };
    forgetButton.onClick = [this]
    {
        if (onForgetPairedPhones)
            onForgetPairedPhones();
    };

    addAndMakeVisible (qrCode);
}

void WebRemoteTabContent::commitPort()
{
    const auto value = portEditor.getText().getIntValue();

    // Empty text reads as 0, and 70000 is over the limit; either way the last accepted port is put
    // back.
    if (value < 1 || value > 65535)
        return portEditor.setText (juce::String (port), juce::dontSendNotification);

    if (value != port)
    {
        port = value;

        if (onPortChanged)
            onPortChanged (port);
    }
}

void WebRemoteTabContent::setEnabled (bool enabled)
{
    // dontSendNotification keeps onClick, and so onEnabledChanged, from firing for a state set
    // from outside.
    enableToggle.setToggleState (enabled, juce::dontSendNotification);
}

void WebRemoteTabContent::setPort (int newPort)
{
    // Storing the port too means that a later commit of the same text is not reported as a change.
    port = newPort;
    portEditor.setText (juce::String (port), juce::dontSendNotification);
}

void WebRemoteTabContent::setStatus (const juce::String& text)
{
    statusValue.setText (text, juce::dontSendNotification);
}

void WebRemoteTabContent::setUrl (const juce::String& url, bool withQRCode)
{
    urlValue.setText (url, juce::dontSendNotification);
    // The code gets empty text when no code is wanted, and Copy is enabled only for a non-empty
    // address.
    qrCode.setText (withQRCode ? url : juce::String());
    copyButton.setEnabled (url.isNotEmpty());
}

void WebRemoteTabContent::setPin (const juce::String& pin)
{
    pinValue.setText (pin, juce::dontSendNotification);
}

void WebRemoteTabContent::setPhones (const juce::StringArray& addresses)
{
    phonesValue.setText (addresses.isEmpty() ? juce::String ("No phones") : addresses.joinIntoString (", "), juce::dontSendNotification);
}

void WebRemoteTabContent::setAdvertisingStatus (const juce::String& text)
{
    advertisingValue.setText (text, juce::dontSendNotification);
}

void WebRemoteTabContent::copyToClipboard()
{
    juce::SystemClipboard::copyTextToClipboard (urlValue.getText());
}

void WebRemoteTabContent::resized()
{
    // The bottom panel is short: settings and the address side by side, the code at the right.
    auto area = getLocalBounds().reduced (12, 8);
    // The code's side is the smallest of the height, a quarter of the width and 260: an 800 by 140
    // panel leaves a 776 by 124 area, which gives 124.
    const auto qrSide = juce::jmin (area.getHeight(), area.getWidth() / 4, 260);
    qrCode.setBounds (area.removeFromRight (qrSide).withHeight (qrSide));
    area.removeFromRight (12);

    // Fits three rows in the height, each 20 to 30 high: (124 - 8) / 3 = 38 is limited to 30.
    const auto rowHeight = juce::jlimit (20, 30, (area.getHeight() - 8) / 3);
    // Two fifths of what is left go to the settings column; the rest, after a 12-pixel gap, goes
    // to the address column.
    auto settings = area.removeFromLeft (area.getWidth() * 2 / 5);
    area.removeFromLeft (12);

    // Each call takes one row off the top of the given column, plus a 4-pixel gap below it.
    const auto row = [rowHeight] (juce::Rectangle<int>& column)
    {
        auto r = column.removeFromTop (rowHeight);
        column.removeFromTop (4);
        return r;
    };

    enableToggle.setBounds (row (settings));

    auto r = row (settings);
    portLabel.setBounds (r.removeFromLeft (60));
    portEditor.setBounds (r.removeFromLeft (64));
    portHint.setBounds (r.withTrimmedLeft (6));

    r = row (settings);
    statusLabel.setBounds (r.removeFromLeft (60));
    statusValue.setBounds (r);
    advertisingValue.setBounds (row (settings));

    r = row (area);
    urlLabel.setBounds (r.removeFromLeft (72));
    copyButton.setBounds (r.removeFromRight (64).reduced (0, 1));
    urlValue.setBounds (r);

    r = row (area);
    pinLabel.setBounds (r.removeFromLeft (72));
    forgetButton.setBounds (r.removeFromRight (160).reduced (0, 1));
    r.removeFromRight (6);
    newPinButton.setBounds (r.removeFromRight (80).reduced (0, 1));
    pinValue.setBounds (r);

    r = row (area);
    phonesLabel.setBounds (r.removeFromLeft (72));
    phonesValue.setBounds (r);
}
