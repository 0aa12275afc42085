#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The bottom bar: the input device, the output device with its pair, and the
    button that opens the bug report.
*/
class FooterComponent final : public juce::Component
{
public:
    FooterComponent();

    std::function<void()> onReportBug;

    void setInputDevice (const juce::String& name);
    void setOutputDevice (const juce::String& deviceName, const juce::String& channels);
    /** In place of the input device while a lost device is awaited. */
    void showWaitingFor (const juce::String& deviceName);
    /** A problem the user must see, kept in place of the input device until its
        source clears it with an empty text. */
    void setNotice (const juce::String& source, const juce::String& text);
    /** "Session: <name>" beside the report button while a studio session manager runs
        the app; nothing for an empty name. */
    void setSession (const juce::String& displayName);

    /** In place of the input device while a returned device does not start. */
    void showDeviceNotStarted (const juce::String& deviceName);
    void clearDeviceNotStarted();

    juce::Label& getInputLabel() noexcept { return inputLabel; }
    juce::Label& getOutputLabel() noexcept { return outputLabel; }
    juce::Label& getSessionLabel() noexcept { return sessionLabel; }
    juce::TextButton& getReportBugButton() noexcept { return reportBugButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Label inputLabel;
    juce::TextButton reportBugButton;
    juce::Label outputLabel;
    juce::Label sessionLabel;
    juce::String inputDeviceName, outputDeviceName, outputChannels, inputText;
    juce::StringPairArray notices;

    void showInputText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterComponent)
};
