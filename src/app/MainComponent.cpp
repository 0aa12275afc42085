#include "app/MainComponent.h"

#include "diagnostics/ErrorHandler.h"
#include "diagnostics/LogsFolder.h"
#include "ui/ColorScheme.h"

MainComponent::MainComponent()
{
    lookAndFeel = std::make_unique<AudioCorvaneLookAndFeel>();
    setLookAndFeel (lookAndFeel.get());

    fileLogger.reset (juce::FileLogger::createDateStampedLogger (LogsFolder::getSubFolderOfSystemLogs(),
                                                                 "debug",
                                                                 ".log",
                                                                 "=== App Started ==="));
    juce::Logger::setCurrentLogger (fileLogger.get());

    juce::Logger::writeToLog ("MainComponent constructor starting...");

    installErrorAlert();

    // The update checker starts here; the hooks of the coordinator, strips, configuration,
    // header, footer, overlays and selectors are installed after it.

    setSize (800, 600);

    juce::Logger::writeToLog ("About to call setAudioChannels...");
    setAudioChannels (32, 32);
    juce::Logger::writeToLog ("setAudioChannels completed");

    // Device lists, session restore, device bring-up, OSC, tabs, gain and the previous
    // crash follow here.
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);

    juce::Logger::writeToLog ("App shutdown - configuration saved for next launch");

    if (previousCrashLog.existsAsFile())
    {
        juce::Logger::writeToLog ("Deleting crash log: " + previousCrashLog.getFileName());
        previousCrashLog.deleteFile();
    }

    shutdownAudio();

    ErrorHandler::getInstance().onError = nullptr;
    juce::Logger::setCurrentLogger (nullptr);
    fileLogger.reset();
}

void MainComponent::installErrorAlert()
{
    ErrorHandler::getInstance().onError = [] (const juce::String& message,
                                              ErrorHandler::Severity severity,
                                              ErrorHandler::Source)
    {
        juce::Logger::writeToLog ("Error: " + message);

        if (severity == ErrorHandler::Severity::Error)
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                    "Audio Corvane Error",
                                                    message,
                                                    "OK");
    };
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::BackgroundDark);
}

void MainComponent::resized()
{
}

//==============================================================================
void MainComponent::prepareToPlay (int, double newSampleRate)
{
    audioRouter.sampleRate.store (newSampleRate);

    if (channelStripsCreated)
        return;

    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        juce::Logger::writeToLog ("Audio device ready in prepareToPlay: " + device->getName());
        // The channel-strip manager builds the strips here.
        channelStripsCreated = true;
        juce::Logger::writeToLog ("Channel strips created: 0");
        return;
    }

    ErrorHandler::getInstance().reportError ("Audio device not ready in prepareToPlay",
                                             ErrorHandler::Severity::Error,
                                             ErrorHandler::Source::Device);
}

void MainComponent::getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill)
{
    blockProcessor.process (bufferToFill);
}
