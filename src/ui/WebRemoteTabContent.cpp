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

    for (auto [label, text, colour] : { std::tuple { &portLabel, "Port:", TextSecondary },
                                        std::tuple { &portHint, "(the next free one up to nine higher)", TextTertiary },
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
    portEditor.setInputRestrictions (5, "0123456789");
    portEditor.setText ("9080", juce::dontSendNotification);
    portEditor.setColour (juce::TextEditor::backgroundColourId, BackgroundMedium);
    portEditor.setColour (juce::TextEditor::textColourId, Primary);
    portEditor.setColour (juce::TextEditor::outlineColourId, Primary);
    portEditor.onReturnKey = [this]
    { commitPort(); };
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
    enableToggle.setToggleState (enabled, juce::dontSendNotification);
}

void WebRemoteTabContent::setPort (int newPort)
{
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
    auto area = getLocalBounds().reduced (16);
    const auto qrSide = juce::jmin (area.getHeight(), area.getWidth() / 3, 260);
    qrCode.setBounds (area.removeFromRight (qrSide).withHeight (qrSide));
    area.removeFromRight (16);

    const auto row = [&area] (int height = 28)
    {
        auto r = area.removeFromTop (height);
        area.removeFromTop (6);
        return r;
    };

    enableToggle.setBounds (row());

    auto r = row();
    portLabel.setBounds (r.removeFromLeft (90));
    portEditor.setBounds (r.removeFromLeft (70));
    portHint.setBounds (r.withTrimmedLeft (8));

    r = row();
    statusLabel.setBounds (r.removeFromLeft (90));
    statusValue.setBounds (r);

    r = row();
    urlLabel.setBounds (r.removeFromLeft (90));
    copyButton.setBounds (r.removeFromRight (70));
    urlValue.setBounds (r);

    r = row (36);
    pinLabel.setBounds (r.removeFromLeft (90));
    forgetButton.setBounds (r.removeFromRight (170).reduced (0, 2));
    r.removeFromRight (8);
    newPinButton.setBounds (r.removeFromRight (90).reduced (0, 2));
    pinValue.setBounds (r);

    r = row (44);
    phonesLabel.setBounds (r.removeFromLeft (90));
    phonesValue.setBounds (r);

    advertisingValue.setBounds (row());
}
