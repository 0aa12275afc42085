#pragma once

#include "app/QuitSignalWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The process's application object: it installs the crash handler first and
    then builds the one main window around the main component.
*/
class AudioInputMonitorApplication final : public juce::JUCEApplication
{
public:
    AudioInputMonitorApplication() = default;

    const juce::String getApplicationName() override { return "Audio Corvane"; }
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

    //==============================================================================
    class MainWindow final : public juce::DocumentWindow
    {
    public:
        MainWindow (const juce::String& name, juce::Colour background);
        ~MainWindow() override;

        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<QuitSignalWatcher> quitSignals;
};
