#include "ui/OSCSettingsTabContent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

#include <cstdlib>

namespace
{
constexpr juce::uint32 fieldBackground = 0xE62A2A2C;

// Parses leading digits as C atoi does, so an empty field or one with no leading digits gives 0.
int readLikeAtoi (const juce::String& text)
{
    return std::atoi (text.toRawUTF8());
}
} // namespace

OSCSettingsTabContent::OSCSettingsTabContent()
{
    using namespace ColorScheme;

    addAndMakeVisible (enableToggle);
    enableToggle.setColour (juce::ToggleButton::textColourId, TextSecondary);
    enableToggle.setColour (juce::ToggleButton::tickColourId, Primary);
    enableToggle.setColour (juce::ToggleButton::tickDisabledColourId, TextTertiary);
    // Runs only on user clicks; setSettings sets the state without notification, so pushed-in
    // settings never echo back.
    enableToggle.onClick = [this]
    {
        if (onEnabledChanged)
            onEnabledChanged (enableToggle.getToggleState());
    };

    // The two empty labels are filled later, by showStatus and by showRemoteInfo.
    for (auto [label, text] : { std::pair { &listenPortLabel, "Listen Port:" },
                                std::pair { &statusLabel, "Status:" },
                                std::pair { &statusValueLabel, "" },
                                std::pair { &feedbackLabel, "Feedback Target:" },
                                std::pair { &feedbackPortLabel, "Port:" },
                                std::pair { &remoteInfoLabel, "" } })
    {
        addAndMakeVisible (*label);
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
        label->setColour (juce::Label::textColourId, TextSecondary);
    }

    // Five digits cover any port up to 65535 and fifteen characters cover a dotted IPv4 address;
    // the restriction checks neither range nor form.
    for (auto [editor, length, allowed, text] : { std::tuple { &listenPortEditor, 5, "0123456789", "9000" },
                                                  std::tuple { &feedbackIPEditor, 15, "0123456789.", "127.0.0.1" },
                                                  std::tuple { &feedbackPortEditor, 5, "0123456789", "9001" } })
    {
        addAndMakeVisible (*editor);
        editor->setMultiLine (false);
        editor->setInputRestrictions (length, allowed);
        editor->setText (text, juce::dontSendNotification);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (fieldBackground));
        editor->setColour (juce::TextEditor::textColourId, Primary);
        editor->setColour (juce::TextEditor::outlineColourId, Primary);
        editor->setColour (juce::TextEditor::focusedOutlineColourId, PrimaryLight);
        // Through this listener, Return and loss of focus reach commit; the destructor removes it
        // again.
        editor->addListener (this);
    }

    addAndMakeVisible (listenOnBox);
    listenOnBox.addItem ("All network interfaces", 1);
    listenOnBox.addItem ("This computer only", 2);
    // Other code compares these ids directly: id 2 means loopback only.
    listenOnBox.setSelectedId (1, juce::dontSendNotification);
    listenOnBox.setTooltip ("Where the OSC server listens. OSC has no authentication: keep it on a trusted network.");
    remoteInfoLabel.setJustificationType (juce::Justification::centredRight);
    // Only a user choice reaches this lambda; setLoopbackOnly selects without notification and
    // refreshes the display itself.
    listenOnBox.onChange = [this]
    {
        showAddress();

        if (onLoopbackOnlyChanged)
            onLoopbackOnlyChanged (listenOnBox.getSelectedId() == 2);
    };
    showRemoteInfo();

    addAndMakeVisible (copyButton);
    copyButton.setColour (juce::TextButton::buttonColourId, juce::Colour (fieldBackground));
    copyButton.setColour (juce::TextButton::buttonOnColourId, Primary.withAlpha ((juce::uint8) 0x4C));
    copyButton.setColour (juce::TextButton::textColourOffId, Primary);
    copyButton.setColour (juce::TextButton::textColourOnId, Primary);
    copyButton.onClick = [this]
    { copyToClipboard(); };
}

OSCSettingsTabContent::~OSCSettingsTabContent()
{
    for (auto* editor : { &listenPortEditor, &feedbackIPEditor, &feedbackPortEditor })
        editor->removeListener (this);
}

//==============================================================================
void OSCSettingsTabContent::setSettings (bool enabled, int port, const juce::String& feedbackIP, int feedbackPort)
{
    enableToggle.setToggleState (enabled, juce::dontSendNotification);
    listenPortEditor.setText (juce::String (port), juce::dontSendNotification);
    feedbackIPEditor.setText (feedbackIP, juce::dontSendNotification);
    feedbackPortEditor.setText (juce::String (feedbackPort), juce::dontSendNotification);
    // Commit compares new text with this last value, so an unchanged port is not reported again.
    listenPort = port;
}

int OSCSettingsTabContent::shownPort() const noexcept
{
    // Example: 9000 requested but 9002 bound shows 9002 while listening; when not listening, or
    // while boundPort is still 0, 9000 shows.
    return listening && boundPort > 0 ? boundPort : listenPort;
}

void OSCSettingsTabContent::setBoundPort (int port)
{
    // Only stores the port; the labels pick it up on the next setStatus or showAddress.
    boundPort = port;
}

void OSCSettingsTabContent::setStatus (bool isListening, const juce::String& text)
{
    listening = isListening;
    statusText = text;
    showStatus();

    const auto buttonText = copyButton.getButtonText();

    // Rewrites the button only when it already names an address, so the initial text and a pending
    // "Copied!" are left as they are.
    if (shownAddress().isNotEmpty() && buttonText != "Copy to Clipboard" && buttonText != "Copied!")
        copyButton.setButtonText ("Copy " + shownAddress() + ":" + juce::String (shownPort()));
}

void OSCSettingsTabContent::showStatus()
{
    auto line = juce::String::fromUTF8 (listening ? "● " : "○ ") + statusText;

    // The address part appears only while listening and only when an address is known.
    if (listening && shownAddress().isNotEmpty())
        line << " on " << shownAddress() << ":" << shownPort();

    statusValueLabel.setText (line, juce::dontSendNotification);
    statusValueLabel.setColour (juce::Label::textColourId, listening ? ColorScheme::Success : ColorScheme::TextSecondary);
}

juce::String OSCSettingsTabContent::shownAddress() const
{
    // A server of this computer only is reached on loopback, whatever the network's address.
    return listenOnBox.getSelectedId() == 2 ? "127.0.0.1" : localAddress;
}

void OSCSettingsTabContent::showAddress()
{
    // Unlike setStatus, this sets the button text whenever an address is known, even over
    // "Copied!".
    showStatus();

    if (shownAddress().isNotEmpty())
        copyButton.setButtonText ("Copy " + shownAddress() + ":" + juce::String (shownPort()));
}

void OSCSettingsTabContent::setLoopbackOnly (bool loopbackOnly)
{
    listenOnBox.setSelectedId (loopbackOnly ? 2 : 1, juce::dontSendNotification);
    showAddress();
}

void OSCSettingsTabContent::setSubscriberCount (int stateSubscribers, int meterCount)
{
    subscribers = stateSubscribers;
    meterSubscribers = meterCount;
    showRemoteInfo();
}

void OSCSettingsTabContent::setAdvertisingStatus (const juce::String& text)
{
    advertisingText = text;
    showRemoteInfo();
}

void OSCSettingsTabContent::showRemoteInfo()
{
    const auto separator = juce::String::fromUTF8 ("  \xc2\xb7  ");
    juce::String line;

    // With empty advertising text the line starts at the subscriber counts; otherwise the text and
    // a separator come first.
    if (advertisingText.isNotEmpty())
        line << advertisingText << separator;

    line << "Subscribers: " << subscribers << separator << "Meter subscribers: " << meterSubscribers;
    remoteInfoLabel.setText (line, juce::dontSendNotification);
    // Lays out again because resized sizes this label from the width of its text.
    resized();
}

juce::String OSCSettingsTabContent::findLocalAddress()
{
    for (const auto& address : juce::IPAddress::getAllAddresses (false))
        if (address.toString() != "127.0.0.1")
            return address.toString();

    // Empty when loopback is the only address, which drops the address from the status line and
    // leaves the button text alone.
    return {};
}

void OSCSettingsTabContent::setLocalAddress (const juce::String& address)
{
    localAddress = address;
    showAddress();
}

//==============================================================================
void OSCSettingsTabContent::applyFeedbackTargetChange()
{
    if (onFeedbackTargetChanged)
        onFeedbackTargetChanged (feedbackIPEditor.getText(), readLikeAtoi (feedbackPortEditor.getText()));
}

void OSCSettingsTabContent::commit (juce::TextEditor& editor)
{
    if (&editor == &listenPortEditor)
    {
        const auto port = readLikeAtoi (editor.getText());

        // Out-of-range values such as 0 or 70000 are dropped without notice, while the editor
        // keeps showing them.
        if (port >= 1 && port <= 65535 && port != listenPort)
        {
            listenPort = port;

            if (onListenPortChanged)
                onListenPortChanged (port);
        }

        return;
    }

    // Any other editor belongs to the feedback target, which is reported on every commit whether
    // or not it changed.
    applyFeedbackTargetChange();
}

void OSCSettingsTabContent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    commit (editor);
    // Dropping focus can also reach textEditorFocusLost; for the listen port a second commit
    // changes nothing because the value equals listenPort.
    juce::Component::unfocusAllComponents();
}

void OSCSettingsTabContent::textEditorFocusLost (juce::TextEditor& editor)
{
    commit (editor);
}

void OSCSettingsTabContent::copyToClipboard()
{
    juce::SystemClipboard::copyTextToClipboard (shownAddress() + ":" + juce::String (shownPort()));
    copyButton.setButtonText ("Copied!");

    // If the tab is deleted within the two seconds the SafePointer reads null and the callback
    // does nothing; after the reset, the generic text stays until showAddress names an address.
    juce::Timer::callAfterDelay (2000, [safeThis = juce::Component::SafePointer<OSCSettingsTabContent> (this)]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->copyButton.setButtonText ("Copy to Clipboard"); });
}

//==============================================================================
void OSCSettingsTabContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xF21C1C1Eu));
}

void OSCSettingsTabContent::resized()
{
    // A 16-pixel margin on each side, with W and H clamped at zero; two 30-high rows 35 apart span
    // 65 pixels, centred vertically. Example: height 200 gives H 168 and top 16 + 51 = 67.
    const auto W = juce::jmax (0, getWidth() - 32);
    const auto H = juce::jmax (0, getHeight() - 32);
    const auto top = 16 + (H - 65) / 2;

    // Places items left to right, each taking the lesser of its preferred width and what is left
    // of W; nullptr entries are gaps, and once W is used up the remaining items get zero width.
    const auto fillRow = [W] (int y, std::initializer_list<std::pair<juce::Component*, int>> items)
    {
        auto x = 16;
        auto left = W;

        for (const auto& [component, preferred] : items)
        {
            const auto width = juce::jmax (0, juce::jmin (preferred, left));

            if (component != nullptr)
                component->setBounds (x, y, width, 30);

            x += width;
            left -= width;
        }
    };

    fillRow (top, { { &statusLabel, 50 }, { &statusValueLabel, W } });
    fillRow (top + 35,
             { { &enableToggle, 100 },
               { nullptr, 12 },
               { &listenPortLabel, 75 },
               { &listenPortEditor, 60 },
               { nullptr, 12 },
               { &feedbackLabel, 105 },
               { &feedbackIPEditor, 110 },
               { nullptr, 6 },
               { &feedbackPortLabel, 35 },
               { &feedbackPortEditor, 60 },
               { nullptr, 12 },
               { &listenOnBox, 180 } });

    // DNS-SD and subscribers at the right of the status row, which status texts leave free.
    const auto infoWidth = juce::jmin (W / 2, remoteInfoLabel.getFont().getStringWidth (remoteInfoLabel.getText()) + 12);
    // Text width plus 12, capped at half of W and pinned to the right margin: with W 800 and a
    // 300-pixel text it is 312 wide at x 504.
    remoteInfoLabel.setBounds (16 + W - infoWidth, top, infoWidth, 30);
}
