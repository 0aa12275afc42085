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

    installDeviceHooks();
    installChannelStripHooks();

    // The hooks of the header, footer and overlays are installed here.

    inputDeviceSelector.onChange = [this]
    {
        deviceCoordinator.handleInputDeviceChanged();
        appConfig.dirty = true;
    };
    outputDeviceSelector.onChange = [this]
    {
        deviceCoordinator.handleOutputDeviceChanged();
        appConfig.dirty = true;
    };
    outputPairSelector.onChange = [this]
    {
        deviceCoordinator.handleOutputChannelChanged();
        appConfig.dirty = true;
    };

    // Until the device tab hosts them, the selectors sit in the top bar.
    addAndMakeVisible (inputDeviceSelector);
    addAndMakeVisible (outputDeviceSelector);
    addAndMakeVisible (outputPairSelector);

    addAndMakeVisible (channelViewport);
    channelViewport.setViewedComponent (&channelStripContainer, false);
    channelViewport.setScrollBarsShown (true, false);

    setSize (800, 600);

    juce::Logger::writeToLog ("About to call setAudioChannels...");
    setAudioChannels (32, 32);
    juce::Logger::writeToLog ("setAudioChannels completed");

    deviceCoordinator.updateDeviceList();

    // The session is restored here.

    audioRouter.selectedInputChannel.store (-1);
    channelStripManager.clearSelection();

    deviceCoordinator.handleInputDeviceChanged();
    deviceCoordinator.handleOutputDeviceChanged();
    deviceCoordinator.handleOutputChannelChanged();

    // OSC, tabs, the restored gain and the previous crash follow here.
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

void MainComponent::installDeviceHooks()
{
    deviceCoordinator.onInputDeviceChanged = [this]
    {
        channelStripManager.updateChannelStrips();
        resized();
    };

    deviceCoordinator.onOutputChannelChanged = [this]
    {
        const auto pair = outputPairSelector.getSelectedItemIndex();
        currentOutputPair.store (pair);
        audioRouter.setSelectedOutputPair (pair);
    };

    // The footer is refreshed here (onDevicesChanged).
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

    // Until the device tab hosts them, the selectors sit in the top bar.
    auto top = juce::Rectangle<int> (0, 0, w, headerHeight).reduced (8, 10);
    const auto third = (top.getWidth() - 16) / 3;
    inputDeviceSelector.setBounds (top.removeFromLeft (third));
    outputDeviceSelector.setBounds (top.removeFromLeft (third + 8).withTrimmedLeft (8));
    outputPairSelector.setBounds (top.withTrimmedLeft (8));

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

    // Every start of the device (on JACK also every patchbay change) may pack the
    // active channels differently; no block runs while this is called.
    if (auto* device = deviceManager.getCurrentAudioDevice())
        channelMaps.publish (ChannelMap::fromActiveChannels (device->getActiveInputChannels(), device->getActiveOutputChannels()));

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
