#include "app/AudioInputMonitorApplication.h"

#include "app/FramePacing.h"
#include "app/MainComponent.h"
#include "app/ManagedSessionHooks.h"
#include "app/UpdateChecker.h"
#include "audio/JackClientName.h"
#include "diagnostics/CrashHandler.h"
#include "platform/BundleInfo.h"
#include "platform/SessionName.h"

#include <iostream>

AudioInputMonitorApplication::AudioInputMonitorApplication (const juce::File& fileToOpen, std::unique_ptr<InstanceChannel> channel, std::unique_ptr<SessionLock> lock, std::unique_ptr<NsmClient> manager, const juce::String& note)
    : fileToOpenAtStart (fileToOpen), instanceChannel (std::move (channel)), sessionLock (std::move (lock)), sessionManager (std::move (manager)), startNote (note)
{
}

juce::Colour AudioInputMonitorApplication::getWindowBackground() const
{
    return juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}

juce::String AudioInputMonitorApplication::getVersion()
{
    return BundleInfo::getShortVersion ("0.0.0");
}

void AudioInputMonitorApplication::initialise (const juce::String&)
{
    CrashHandler::getInstance().install();

    const auto background = getWindowBackground();

    // Before any window, so that the menus and every alert follow the palette too.
    lookAndFeel = std::make_unique<DefaultLookAndFeel>();
    // Before any window too: each reads its rate when made.
    FramePacing::slowFrameworkFrames();

    if (sessionManager != nullptr)
    {
        // The manager ends its clients with SIGTERM, maybe before it opened them.
        quitSignals = std::make_unique<QuitSignalWatcher>();
        quitSignals->onQuitRequested = [this]
        { systemRequestedQuit(); };

        if (fileToOpenAtStart != juce::File())
            std::cerr << "Audio Corvane: the session manager keeps the state; not opening " << fileToOpenAtStart.getFullPathName() << std::endl;

        sessionManager->onOpen = [this] (const juce::String& path, const juce::String&, const juce::String& clientId)
        { return openManagedSession (path, clientId); };
        sessionManager->startListening();
        return;
    }

    mainWindow = std::make_unique<MainWindow> (getApplicationName(), background);

    if (startNote.isNotEmpty())
        juce::Logger::writeToLog (startNote);

    quitSignals = std::make_unique<QuitSignalWatcher>();
    quitSignals->onQuitRequested = [this]
    { systemRequestedQuit(); };

    // Posted after the start-up's own steps (the device bring-up, the restored pair),
    // so the file's settings are the last word, as when the user opens it.
    if (fileToOpenAtStart != juce::File())
        juce::MessageManager::callAsync ([this, file = fileToOpenAtStart]
                                         { openConfigurationFile (file); });

    if (instanceChannel != nullptr)
    {
        if (instanceChannel->replacedStaleSocket())
            juce::Logger::writeToLog ("Instance channel: replaced the socket a previous run left behind");

        instanceChannel->onHandOver = [this] (const juce::File& file)
        { return takeHandOver (file); };
        instanceChannel->onRefusedPeer = [] (uid_t user)
        { juce::Logger::writeToLog ("Instance channel: refused a connection from user " + juce::String ((int) user)); };
        instanceChannel->startListening();
    }
}

NsmClient::Outcome AudioInputMonitorApplication::openManagedSession (const juce::String& path, const juce::String& clientId)
{
    if (! juce::File::isAbsolutePath (path))
        return { NsmClient::general, "the project path is not absolute: " + path };

    // Set once, before the window: its session and its JACK client are the manager's.
    SessionName::setManagedFolder (juce::File (path));
    JackClientName::setGiven (clientId);
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), getWindowBackground(), false);

    if (startNote.isNotEmpty())
        juce::Logger::writeToLog (startNote);

    ManagedSessionHooks::connect (*sessionManager, *mainWindow);

    return ManagedSessionHooks::answerOpen (mainWindow->getMainComponent().getSessionKeeper().getRestored());
}

juce::String AudioInputMonitorApplication::openConfigurationFile (const juce::File& file)
{
    if (mainWindow == nullptr)
        return "the window is closing";

    return mainWindow->getMainComponent().openConfigurationFile (file);
}

juce::String AudioInputMonitorApplication::takeHandOver (const juce::File& file)
{
    if (mainWindow == nullptr)
        return "the window is closing";

    juce::Logger::writeToLog ("Another start handed over: " + (file == juce::File() ? juce::String ("no file") : file.getFullPathName()));

    mainWindow->setMinimised (false);
    mainWindow->toFront (true);

    if (file == juce::File())
        return {};

    const auto reason = openConfigurationFile (file);

    if (reason.isNotEmpty())
        juce::Logger::writeToLog ("The handed-over file was not opened: " + reason);

    return reason;
}

void AudioInputMonitorApplication::shutdown()
{
    instanceChannel.reset();
    quitSignals.reset();
    UpdateChecker::getInstance().stop();
    mainWindow.reset();
    // After the window, whose hooks speak to it.
    sessionManager.reset();
    lookAndFeel.reset();
    // Only once the window's last save is written may another start take the session.
    sessionLock.reset();
}

void AudioInputMonitorApplication::systemRequestedQuit()
{
    quit();
}
