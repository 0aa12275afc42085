#pragma once

#include "ui/TabContent.h"

#include <functional>

/** The "OSC" tab: enable, listen port, feedback target, the status line and the
    machine's own address to copy into a remote device.
*/
class OSCSettingsTabContent final : public TabContent
    , private juce::TextEditor::Listener
{
public:
    OSCSettingsTabContent();
    ~OSCSettingsTabContent() override;

    std::function<void (bool)> onEnabledChanged;
    std::function<void (int)> onListenPortChanged;
    std::function<void (const juce::String& ip, int port)> onFeedbackTargetChanged;
    /** "This computer only" (true) or "All network interfaces" (false) chosen. */
    std::function<void (bool loopbackOnly)> onLoopbackOnlyChanged;

    void setSettings (bool enabled, int port, const juce::String& feedbackIP, int feedbackPort);
    void setStatus (bool isListening, const juce::String& text);
    void setLoopbackOnly (bool loopbackOnly);
    /** The live subscriber counts, shown beside the DNS-SD status. */
    void setSubscriberCount (int stateSubscribers, int meterSubscribers);
    /** "Advertised as <name>", "Not advertised (no DNS-SD service)" or empty. */
    void setAdvertisingStatus (const juce::String& text);

    /** The port the server really listens on, which the status line and the copy
        button name; after a fallback it differs from the requested one. */
    void setBoundPort (int port);

    /** Shows this machine's address (for every interface; "This computer only" shows
        127.0.0.1); empty when it has none besides loopback. */
    void setLocalAddress (const juce::String& address);
    /** The first IPv4 address of this machine that is not 127.0.0.1, or empty. */
    static juce::String findLocalAddress();

    void applyFeedbackTargetChange();
    void copyToClipboard();

    juce::Component* getActionButton() override { return &copyButton; }

    juce::ToggleButton& getEnableToggle() noexcept { return enableToggle; }
    juce::TextEditor& getListenPortEditor() noexcept { return listenPortEditor; }
    juce::TextEditor& getFeedbackIPEditor() noexcept { return feedbackIPEditor; }
    juce::TextEditor& getFeedbackPortEditor() noexcept { return feedbackPortEditor; }
    juce::Label& getStatusValueLabel() noexcept { return statusValueLabel; }
    juce::Label& getRemoteInfoLabel() noexcept { return remoteInfoLabel; }
    juce::ComboBox& getListenOnBox() noexcept { return listenOnBox; }
    juce::TextButton& getCopyButton() noexcept { return copyButton; }
    int getListenPort() const noexcept { return listenPort; }

    void paint (juce::Graphics&) override;
    void resized() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void commit (juce::TextEditor& editor);
    int shownPort() const noexcept;
    /** 127.0.0.1 for "This computer only", else this machine's address. */
    juce::String shownAddress() const;
    void showStatus();
    /** The status line and the copy button after the address or the choice changed. */
    void showAddress();
    void showRemoteInfo();

    juce::ToggleButton enableToggle { "Enable OSC" };
    juce::Label listenPortLabel, statusLabel, statusValueLabel, feedbackLabel, feedbackPortLabel, remoteInfoLabel;
    juce::ComboBox listenOnBox;
    juce::String advertisingText;
    int subscribers = 0, meterSubscribers = 0;
    juce::TextEditor listenPortEditor, feedbackIPEditor, feedbackPortEditor;
    juce::TextButton copyButton { "Copy to Clipboard" };
    juce::String localAddress;
    juce::String statusText;
    int listenPort = 9000;
    int boundPort = 0;
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCSettingsTabContent)
};
