#include "app/AudioInputMonitorApplication.h"

#include "app/MainComponent.h"
#include "app/UpdateChecker.h"
#include "diagnostics/CrashHandler.h"
#include "platform/BundleInfo.h"

AudioInputMonitorApplication::AudioInputMonitorApplication (const juce::File& fileToOpen, std::unique_ptr<InstanceChannel> channel, std::unique_ptr<SessionLock> lock)
    : fileToOpenAtStart (fileToOpen), instanceChannel (std::move (channel)), sessionLock (std::move (lock))
{
}

juce::String AudioInputMonitorApplication::getVersion()
{
    return BundleInfo::getShortVersion ("0.0.0");
}

void AudioInputMonitorApplication::initialise (const juce::String&)
{
    CrashHandler::getInstance().install();

    const auto background = juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (
        juce::ResizableWindow::backgroundColourId);

    // Before any window, so that the menus and every alert follow the palette too.
    lookAndFeel = std::make_unique<DefaultLookAndFeel>();
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), background);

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
    lookAndFeel.reset();
    // Only once the window's last save is written may another start take the session.
    sessionLock.reset();
}

void AudioInputMonitorApplication::systemRequestedQuit()
{
    quit();
}
