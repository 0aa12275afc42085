#include "app/AudioInputMonitorApplication.h"

#include "app/MainComponent.h"
#include "app/UpdateChecker.h"
#include "diagnostics/CrashHandler.h"
#include "platform/BundleInfo.h"

namespace
{
juce::String sizeText (const juce::Component& c)
{
    return juce::String (c.getWidth()) + "x" + juce::String (c.getHeight());
}
} // namespace

AudioInputMonitorApplication::AudioInputMonitorApplication (const juce::File& fileToOpen, std::unique_ptr<InstanceChannel> channel)
    : fileToOpenAtStart (fileToOpen), instanceChannel (std::move (channel))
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
    auto window = std::make_unique<MainWindow> (getApplicationName(), background);
    window->setUsingNativeTitleBar (true);

    auto content = std::make_unique<MainComponent>();
    juce::Logger::writeToLog ("MainWindow: After MainComponent creation - component size: " + sizeText (*content));
    juce::Logger::writeToLog ("MainWindow: After MainComponent creation - window size: " + sizeText (*window));

    auto* main = content.get();

#if ! JUCE_MAC
    // Linux has no system menu bar: the window shows the same menus above its content,
    // set first so that the window grows by the bar and the content stays 800 x 600.
    window->setMenuBar (main);
#endif

    window->setContentOwned (content.release(), true);
    juce::Logger::writeToLog ("MainWindow: After setContentOwned(true) - window size: " + sizeText (*window));

#if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (main);
#endif
    // Keys no child took reach the window; its shortcuts work without a focused child.
    window->addKeyListener (main);

    window->setResizable (true, true);

    window->centreWithSize (window->getWidth(), window->getHeight());
    juce::Logger::writeToLog ("MainWindow: After centreWithSize - window size: " + sizeText (*window));

    window->setVisible (true);
    juce::Logger::writeToLog ("MainWindow: After setVisible - window size: " + sizeText (*window));

    window->setResizeLimits (400, 300, 10000, 10000);
    juce::Logger::writeToLog ("MainWindow: After setResizeLimits - final window size: " + sizeText (*window));

    mainWindow = std::move (window);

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
        { takeHandOver (file); };
        instanceChannel->onRefusedPeer = [] (uid_t user)
        { juce::Logger::writeToLog ("Instance channel: refused a connection from user " + juce::String ((int) user)); };
        instanceChannel->startListening();
    }
}

void AudioInputMonitorApplication::openConfigurationFile (const juce::File& file)
{
    if (mainWindow == nullptr)
        return;

    if (auto* main = dynamic_cast<MainComponent*> (mainWindow->getContentComponent()))
        main->openConfigurationFile (file);
}

void AudioInputMonitorApplication::takeHandOver (const juce::File& file)
{
    if (mainWindow == nullptr)
        return;

    juce::Logger::writeToLog ("Another start handed over: " + (file == juce::File() ? juce::String ("no file") : file.getFullPathName()));

    mainWindow->setMinimised (false);
    mainWindow->toFront (true);

    if (file != juce::File())
        openConfigurationFile (file);
}

void AudioInputMonitorApplication::shutdown()
{
    instanceChannel.reset();
    quitSignals.reset();
    UpdateChecker::getInstance().stop();
    mainWindow.reset();
}

void AudioInputMonitorApplication::systemRequestedQuit()
{
    quit();
}

//==============================================================================
AudioInputMonitorApplication::MainWindow::MainWindow (const juce::String& name, juce::Colour background)
    : juce::DocumentWindow (name, background, juce::DocumentWindow::allButtons)
{
}

AudioInputMonitorApplication::MainWindow::~MainWindow()
{
#if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (nullptr);
#else
    setMenuBar (nullptr);
#endif
}

void AudioInputMonitorApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
