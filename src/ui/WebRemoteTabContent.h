#pragma once

#include "ui/QRCodeView.h"
#include "ui/TabContent.h"

#include <functional>

/** The "Web Remote" tab: switch it on, its port and status, the page's address
    with its QR code and a Copy button, the PIN with "New PIN" and "Forget Paired
    Phones", the phones connected now and the DNS-SD status. */
class WebRemoteTabContent final : public TabContent
{
public:
    WebRemoteTabContent();

    std::function<void (bool)> onEnabledChanged;
    std::function<void (int)> onPortChanged;
    std::function<void()> onNewPin;
    std::function<void()> onForgetPairedPhones;

    void setEnabled (bool enabled);
    void setPort (int port);
    void setStatus (const juce::String& text);
    /** The page's address; a QR code only for an address other phones can reach. */
    void setUrl (const juce::String& url, bool withQRCode);
    void setPin (const juce::String& pin);
    void setPhones (const juce::StringArray& addresses);
    void setAdvertisingStatus (const juce::String& text);

    void copyToClipboard();

    juce::ToggleButton& getEnableToggle() noexcept { return enableToggle; }
    juce::Label& getStatusLabel() noexcept { return statusValue; }
    juce::Label& getUrlLabel() noexcept { return urlValue; }
    juce::Label& getPinLabel() noexcept { return pinValue; }
    juce::Label& getPhonesLabel() noexcept { return phonesValue; }
    juce::TextButton& getNewPinButton() noexcept { return newPinButton; }
    juce::TextButton& getForgetButton() noexcept { return forgetButton; }
    QRCodeView& getQRCode() noexcept { return qrCode; }

    void resized() override;

private:
    void commitPort();

    juce::ToggleButton enableToggle { "Enable Web Remote" };
    juce::Label portLabel, portHint, statusLabel, statusValue, urlLabel, urlValue, pinLabel, pinValue, phonesLabel, phonesValue, advertisingValue;
    juce::TextEditor portEditor;
    juce::TextButton copyButton { "Copy" }, newPinButton { "New PIN" }, forgetButton { "Forget Paired Phones" };
    QRCodeView qrCode;
    int port = 9080;
};
