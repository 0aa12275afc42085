#include "app/MainComponent.h"

#include "app/StripGridLayout.h"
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

    // The update checker starts here.

    installChannelStripHooks();

    // The hooks of the header, footer, overlays and selectors are installed here.

    addAndMakeVisible (channelViewport);
    channelViewport.setViewedComponent (&channelStripContainer, false);
    channelViewport.setScrollBarsShown (true, false);

    setSize (800, 600);

    juce::Logger::writeToLog ("About to call setAudioChannels...");
    setAudioChannels (32, 32);
    juce::Logger::writeToLog ("setAudioChannels completed");

    // The device lists are filled and the session restored here.

    audioRouter.selectedInputChannel.store (-1);
    channelStripManager.clearSelection();

    // Device bring-up, OSC, tabs, the restored gain and the previous crash follow here.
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

void MainComponent::installChannelStripHooks()
{
    channelStripManager.onChannelSelected = [this] (int index)
    {
        audioRouter.setSelectedInputChannel (index);
    };

    channelStripManager.onChannelLabelChanged = [this]
    { updateInputChannelLabel(); };
    channelStripManager.onLayoutNeeded = [this]
    { resized(); };

    channelStripManager.onStripsWillChange = [this]
    { levelTargets.clear(); };
    channelStripManager.onStripsChanged = [this]
    {
        publishLevelTargets();
        resized();
    };
}

void MainComponent::publishLevelTargets()
{
    LevelTargets targets;

    for (int i = 0; i < channelStripManager.getNumStrips(); ++i)
        targets.addStrip (channelStripManager.getStrip (i)->getLevelWord());

    levelTargets.publish (targets);
}

void MainComponent::updateInputChannelLabel()
{
    // The header's selected-input label is refreshed here.
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::BackgroundDark);
}

void MainComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto headerHeight = juce::jmin (48, h);
    const auto rest = h - headerHeight;
    const auto footerHeight = juce::jmin (32, rest);

    // The side panels take their share of this area once they exist.
    layOutStrips ({ 0, headerHeight, w, rest - footerHeight });
}

void MainComponent::layOutStrips (juce::Rectangle<int> centre)
{
    const auto vw = juce::jmax (centre.getWidth() - 20, 0);
    const auto vh = juce::jmax (centre.getHeight() - 20, 0);
    channelViewport.setBounds (centre.getX() + 10, centre.getY() + 10, vw, vh);

    const auto n = channelStripManager.getNumStrips();

    if (n == 0)
    {
        channelStripContainer.setBounds (0, 0, vw, vh);
        return;
    }

    if (vw <= 0 || vh <= 0)
    {
        channelStripContainer.setBounds (0, 0, vw, 0);

        for (int i = 0; i < n; ++i)
            channelStripManager.getStrip (i)->setBounds ({});

        return;
    }

    const auto grid = StripGridLayout::compute (n, vw, vh);
    channelStripContainer.setBounds (0, 0, juce::jmax (vw, grid.getGridWidth()), grid.getGridHeight());

    for (int i = 0; i < n; ++i)
        channelStripManager.getStrip (i)->setBounds (grid.getCell (i));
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
        channelStripManager.updateChannelStrips();
        channelStripsCreated = true;
        juce::Logger::writeToLog ("Channel strips created: " + juce::String (channelStripManager.getNumStrips()));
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
