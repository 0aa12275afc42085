#pragma once

#include "app/MainWindow.h"
#include "app/QuitSignalWatcher.h"
#include "look/DefaultLookAndFeel.h"
#include "nsm/NsmClient.h"
#include "platform/InstanceChannel.h"
#include "platform/SessionLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The process's application object: it installs the crash handler first and
    then builds the one main window around the main component. It opens the file
    the command line named, and those that later starts hand over.
*/
class AudioInputMonitorApplication final : public juce::JUCEApplication
{
public:
    AudioInputMonitorApplication() = default;
    /** `channel` is the claimed one-instance channel, or nullptr when this instance runs
        alone; `sessionLock` holds the session file until the last save at quit. With
        `sessionManager` (announced and accepted) there is neither: the window and the
        audio wait for the manager's open. `startNote` is logged once the log exists. */
    AudioInputMonitorApplication (const juce::File& fileToOpen, std::unique_ptr<InstanceChannel> channel, std::unique_ptr<SessionLock> sessionLock, std::unique_ptr<NsmClient> sessionManager = nullptr, const juce::String& startNote = {});

    const juce::String getApplicationName() override { return "Audio Corvane"; }
    const juce::String getApplicationVersion() override { return getVersion(); }
    /** Needs no application object, for --version before the framework starts. */
    static juce::String getVersion();
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

private:
    /** Why the file was not opened, or nothing once it was. */
    juce::String openConfigurationFile (const juce::File& file);
    juce::String takeHandOver (const juce::File& file);
    NsmClient::Outcome openManagedSession (const juce::String& path, const juce::String& clientId);
    juce::Colour getWindowBackground() const;

    juce::File fileToOpenAtStart;
    std::unique_ptr<InstanceChannel> instanceChannel;
    std::unique_ptr<SessionLock> sessionLock;
    std::unique_ptr<NsmClient> sessionManager;
    juce::String startNote;
    std::unique_ptr<DefaultLookAndFeel> lookAndFeel;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<QuitSignalWatcher> quitSignals;
};
