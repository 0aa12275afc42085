#include "app/MainComponent.h"

#include "app/MainCommands.h"
#include "app/RemoteChannelHooks.h"
#include "app/StripGridLayout.h"
#include "app/UpdateChecker.h"
#include "app/WindowPanels.h"
#include "audio/SelectedChannelsDeviceType.h"
#include "diagnostics/ErrorHandler.h"
#include "platform/BundleInfo.h"
#include "platform/GainScale.h"
#include "ui/ColorScheme.h"
#include "ui/DeviceSettingsTabContent.h"
#include "ui/OutputControlsTabContent.h"
#include "ui/PlaceholderTabContent.h"

MainComponent::MainComponent()
{
    start();
}

MainComponent::MainComponent (juce::AudioDeviceManager& devicesToUse)
    : juce::AudioAppComponent (devicesToUse)
{
    start();
}

void MainComponent::start()
{
    lookAndFeel = std::make_unique<AudioCorvaneLookAndFeel>();
    setLookAndFeel (lookAndFeel.get());

    debugLog = std::make_unique<DebugLog>();
    juce::Logger::writeToLog ("MainComponent constructor starting...");

    UpdateChecker::getInstance();
    juce::Logger::writeToLog (UpdateChecker::getFeedUrl().isEmpty() ? "UpdateChecker initialized (no update feed configured for this build)"
                                                                    : "UpdateChecker initialized (update feed: " + UpdateChecker::getFeedUrl() + ")");

    installDeviceHooks();
    installChannelHooks();
    installSessionHooks();
    installCommands();

    addAndMakeVisible (header);
    installHeaderHooks();

    addAndMakeVisible (footer);
    footer.onReportBug = [this]
    { showBugReportModal (false, {}); };

    aboutModal.onClose = [this]
    { closeOverlay (aboutModal); };

    addAndMakeVisible (channelViewport);
    channelViewport.setViewedComponent (&channelStripContainer, false);
    channelViewport.setScrollBarsShown (true, false);

    setSize (800, 600);

    juce::Logger::writeToLog ("About to call setAudioChannels...");
    SelectedChannelsDeviceType::addTo (deviceManager);
    setAudioChannels (32, 32);
    juce::Logger::writeToLog ("setAudioChannels completed");

    deviceCoordinator.updateDeviceList();

    session.restore();
    selectors.restore (true, appConfig.setup.inputDevice);
    selectors.restore (false, appConfig.setup.outputDevice);

    audioRouter.selectedInputChannel.store (-1);
    channels.clearSelection();

    deviceCoordinator.handleInputDeviceChanged();
    deviceCoordinator.handleOutputDeviceChanged();
    deviceCoordinator.handleOutputChannelChanged();
    updateFooter();

    oscController = std::make_unique<OSCController> (audioRouter);
    installOSCHooks();
    oscController->applySettings (session.getOSCSettings (appConfig.setup.osc.enabled));

    juce::Logger::writeToLog ("App started - configuration restored from last session");

    setupTabFramework();

    if (outputMeter != nullptr)
        session.restoreGain();

    selectors.choosePairLater (appConfig.setup.outputPair, true);
    checkForPreviousCrash();
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);

    // The controller reports its last status while it stops; no tab is told any more.
    if (oscController != nullptr)
        oscController->onStatusChanged = nullptr;

    session.save();
    juce::Logger::writeToLog ("App shutdown - configuration saved for next launch");

    if (previousCrashLog.existsAsFile())
    {
        juce::Logger::writeToLog ("Deleting crash log: " + previousCrashLog.getFileName());
        previousCrashLog.deleteFile();
    }

    shutdownAudio();
    debugLog.reset();
}

//==============================================================================
void MainComponent::installDeviceHooks()
{
    selectors.input.onChange = [this]
    {
        deviceCoordinator.handleInputDeviceChanged();
        session.markChanged();

        if (oscController != nullptr)
            oscController->sendFeedback ("/device/input/selected", selectors.input.getText());
    };
    selectors.output.onChange = [this]
    {
        deviceCoordinator.handleOutputDeviceChanged();
        session.markChanged();

        if (oscController != nullptr)
            oscController->sendFeedback ("/device/output/selected", selectors.output.getText());
    };
    selectors.pair.onChange = [this]
    {
        deviceCoordinator.handleOutputChannelChanged();
        session.markChanged();
    };

    deviceCoordinator.onInputDeviceChanged = [this]
    {
        auto* device = deviceManager.getCurrentAudioDevice();
        channels.setDeviceChannels (device != nullptr ? std::optional<juce::StringArray> (device->getInputChannelNames()) : std::nullopt);
        resized();
    };

    deviceCoordinator.onOutputChannelChanged = [this]
    {
        const auto pair = selectors.pair.getSelectedItemIndex();
        currentOutputPair.store (pair);
        audioRouter.setSelectedOutputPair (pair);

        if (oscController != nullptr && pair >= 0)
            oscController->sendFeedback ("/status/selected-output-pair", pair);
    };

    deviceCoordinator.onDevicesChanged = [this]
    { updateFooter(); };
}

void MainComponent::installChannelHooks()
{
    channels.onChannelsChanged = [this]
    {
        const auto names = channels.getShownNames();
        channelStripManager.showChannels (names);

        if (tracksTab != nullptr)
            tracksTab->updateChannelList (names);

        updateInputChannelLabel();
        resized();
    };

    channels.onSelectionChanged = [this] (int index)
    {
        channelStripManager.showSelection (index);
        audioRouter.setSelectedInputChannel (index);

        if (tracksTab != nullptr)
            tracksTab->setSelectedChannel (index);

        if (oscController != nullptr)
            oscController->sendFeedback ("/status/selected-channel", index < 0 ? 0 : index + 1);

        updateInputChannelLabel();
    };

    channels.onNameChanged = [this] (int index, const juce::String& name)
    {
        channelStripManager.showName (index, name);

        if (oscController != nullptr)
            oscController->sendFeedback ("/channel/" + juce::String (index + 1) + "/name", name);

        if (tracksTab != nullptr)
            tracksTab->setChannelName (index, name);
    };

    channels.onNamesCleared = [this] (const juce::StringArray& deviceNames)
    {
        if (tracksTab != nullptr)
            tracksTab->updateChannelList (deviceNames);
    };

    channels.onNamesEdited = [this]
    { session.markChanged(); };

    channelStripManager.onStripClicked = [this] (int index)
    { channels.click (index); };
    channelStripManager.onStripsWillChange = [this]
    { publishLevelTargets (false, true); };
    channelStripManager.onStripsChanged = [this]
    { publishLevelTargets(); };
}

void MainComponent::installHeaderHooks()
{
    header.onPreviousChannel = [this]
    { channels.selectPrevious(); };
    header.onNextChannel = [this]
    { channels.selectNext(); };
    header.onLogoClicked = [this]
    { showOverlay (aboutModal); };
    header.onLeftPanelToggle = [this]
    { togglePanel (PanelLocation::Left, false); };
    header.onRightPanelToggle = [this]
    { togglePanel (PanelLocation::Right, false); };
    header.onBottomPanelToggle = [this]
    { togglePanel (PanelLocation::Bottom, false); };
}

void MainComponent::installSessionHooks()
{
    session.onCommitPendingEdits = [this]
    {
        if (tracksTab != nullptr)
            tracksTab->commitPendingEdit();
    };

    session.onCaptureLive = [this] (AppConfig& config)
    {
        config.setup.inputDevice = selectors.input.getText();
        config.setup.outputDevice = selectors.output.getText();
        config.setup.outputPair = currentOutputPair.load();
        // The gain being heard: the fader shows at most +12 dB and not every path moves it.
        config.setup.outputGain = audioRouter.getGain();
        WindowPanels::capture (tabFrameworkManager, config);
    };

    session.onChooseDevices = [this] (const juce::String& input, const juce::String& output)
    {
        selectors.choose (true, input, deviceCoordinator.checkDeviceAvailable (input, true));
        selectors.choose (false, output, deviceCoordinator.checkDeviceAvailable (output, false));
    };
    session.onReplaceNames = [this] (const std::map<int, juce::String>& names)
    {
        const auto before = appConfig.setup.trackNames;
        channels.replaceNames (names);
        RemoteChannelHooks::reportNames (oscController.get(), channels, before, names);
    };
    session.onApplyGain = [this] (float gain)
    {
        if (outputMeter == nullptr)
            return;

        showGain (gain);
        audioRouter.setGain (gain);

        if (oscController != nullptr)
            oscController->sendFeedback ("/status/gain", GainScale::gainToWireDb (gain));
    };
    session.onChoosePairLater = [this] (int pair)
    { selectors.choosePairLater (pair, false); };
    session.onApplyOSC = [this] (const OSCSettings& settings)
    {
        if (oscController != nullptr)
            oscController->applySettings (settings);
    };
    session.onFeedbackTargetChanged = [this] (const juce::String& ip, int port)
    {
        if (oscController != nullptr)
            oscController->setFeedbackTarget (ip, port);
    };
    session.onOSCSettingsLoaded = [this] (const OSCSettings& osc)
    {
        if (oscSettingsTab != nullptr)
        {
            oscSettingsTab->setSettings (osc.enabled, osc.listenPort, osc.feedbackIP, osc.feedbackPort);
            oscSettingsTab->setLoopbackOnly (osc.loopbackOnly);
        }
    };

    configurationManager.isDeviceAvailable = [this] (const juce::String& name, bool isInput)
    { return deviceCoordinator.checkDeviceAvailable (name, isInput); };
    configurationManager.onGatherConfiguration = [this] (ConfigFile& config)
    { session.gatherConfiguration (config); };
    configurationManager.onApplyConfiguration = [this] (const ConfigFile& config)
    { session.applyConfiguration (config); };
    configurationManager.onClearTrackNames = [this]
    {
        if (tracksTab != nullptr)
            tracksTab->commitPendingEdit();

        const auto before = appConfig.setup.trackNames;
        channels.clearAllNames();
        RemoteChannelHooks::reportNames (oscController.get(), channels, before, {});
    };
    configurationManager.onSaveSessionState = [this]
    { session.save(); };
}

void MainComponent::installOSCHooks()
{
    auto& osc = *oscController;

    RemoteChannelHooks::connect (osc, channels);
    osc.isDeviceAvailable = [this] (const juce::String& name, bool isInput)
    { return deviceCoordinator.checkDeviceAvailable (name, isInput); };

    osc.onChooseDevice = [this] (bool isInput, const juce::String& name)
    { selectors.chooseIfListed (isInput, name); };

    osc.onChooseOutputPair = [this] (int pair)
    {
        if (pair < selectors.pair.getNumItems())
        {
            selectors.pair.setSelectedItemIndex (pair, juce::sendNotificationSync);
            return;
        }

        // A pair the list does not offer: routed and remembered, with no item shown.
        selectors.pair.setSelectedId (0, juce::dontSendNotification);
        currentOutputPair.store (pair);
        updateFooter();
    };

    osc.onGainSet = [this] (float gain)
    { showGain (gain); };

    osc.onStatusChanged = [this] (bool listening, const juce::String& text)
    {
        if (oscSettingsTab != nullptr)
        {
            oscSettingsTab->setBoundPort (oscController->getListeningPort());
            oscSettingsTab->setStatus (listening, text);
        }
    };
    osc.onSubscribersChanged = [this] (int state, int meters)
    {
        if (oscSettingsTab != nullptr)
            oscSettingsTab->setSubscriberCount (state, meters);
    };
    osc.onAdvertisingChanged = [this] (const juce::String& text)
    {
        if (oscSettingsTab != nullptr)
            oscSettingsTab->setAdvertisingStatus (text);
    };
    // The positions the meters show now; the audio thread is not asked.
    osc.readMeterLevels = [this] (std::vector<float>& inputs, float& output)
    {
        inputs.resize ((size_t) channelStripManager.getNumStrips());

        for (int i = 0; i < (int) inputs.size(); ++i)
            inputs[(size_t) i] = AudioMeterBase::levelToPosition (channelStripManager.getStrip (i)->getDisplayLevel());

        output = outputMeter != nullptr ? AudioMeterBase::levelToPosition (outputMeter->getDisplayLevel()) : 0.0f;
    };
}

void MainComponent::installCommands()
{
    MainCommands::Actions actions;
    actions.newFile = [this]
    { configurationManager.newConfiguration(); };
    actions.openFile = [this]
    { configurationManager.openConfiguration(); };
    actions.saveFile = [this]
    { configurationManager.saveConfiguration(); };
    actions.saveFileAs = [this]
    { configurationManager.saveConfigurationAs(); };
    actions.clearAllNames = [this]
    { showClearAllNamesConfirmation(); };
    actions.checkForUpdates = []
    { UpdateChecker::getInstance().checkForUpdates(); };
    actions.showAbout = [this]
    { showOverlay (aboutModal); };
    actions.togglePanel = [this] (PanelLocation location)
    { togglePanel (location, true); };
    actions.getRecentFiles = [this]
    { return appConfig.recentFiles; };
    actions.openRecentFile = [this] (const juce::File& file)
    { configurationManager.loadConfigurationFromFile (file); };
    actions.forgetRecentFile = [this] (const juce::File& file)
    { session.forgetRecentFile (file); };
    actions.clearRecentFiles = [this]
    { session.clearRecentFiles(); };
    MainCommands::fill (commands, std::move (actions));
}

//==============================================================================
void MainComponent::setupTabFramework()
{
    tabRegistry.registerTabType ("tracks", "Tracks", [this]
                                 { return makeTracksTab(); });
    tabRegistry.registerTabType ("placeholder1", "Panel 1", []
                                 { return std::make_unique<PlaceholderTabContent> ("Panel 1", ColorScheme::Primary.withAlpha ((juce::uint8) 0x33)); });
    tabRegistry.registerTabType ("placeholder2", "Panel 2", []
                                 { return std::make_unique<PlaceholderTabContent> ("Panel 2", juce::Colours::green.withAlpha ((juce::uint8) 0x33)); });
    tabRegistry.registerTabType ("outputControls", "Output", [this]
                                 { return makeOutputTab(); });
    tabRegistry.registerTabType ("deviceSettings", "Audio I/O", []
                                 { return std::make_unique<DeviceSettingsTabContent>(); });
    tabRegistry.registerTabType ("oscSettings", "OSC", [this]
                                 { return makeOSCSettingsTab(); });

    auto& bottomPanel = WindowPanels::build (tabFrameworkManager, tabRegistry);

    if (auto* deviceTab = dynamic_cast<DeviceSettingsTabContent*> (bottomPanel.getActiveTabContent()))
    {
        deviceTab->setComboBoxes (&selectors.input, &selectors.output, &selectors.pair);
        deviceTab->onTestToneClicked = [this, deviceTab]
        {
            const auto text = audioRouter.toggleTestTone() ? "Stop Test" : "Test Output";
            auto& button = deviceTab->getTestToneButton();

            if (button.getButtonText() != text)
                button.setButtonText (text);
        };
    }

    WindowPanels::restore (tabFrameworkManager, header, appConfig);

    tabFrameworkManager.onLayoutChanged = [this]
    { resized(); };

    for (const auto location : { PanelLocation::Left, PanelLocation::Right, PanelLocation::Top, PanelLocation::Bottom })
        if (auto* panel = tabFrameworkManager.getPanel (location))
            addChildComponent (panel);

    resized();
}

std::unique_ptr<TabContent> MainComponent::makeTracksTab()
{
    auto content = std::make_unique<TracksTabContent>();
    tracksTab = content.get();
    content->onChannelNameChanged = [this] (int index, const juce::String& name)
    { channels.rename (index, name); };
    content->onRowsWillChange = [this]
    { publishLevelTargets (true, false); };
    content->onRowsChanged = [this]
    { publishLevelTargets(); };
    content->updateChannelList (channels.getShownNames());

    if (channels.getSelectedIndex() >= 0)
        content->setSelectedChannel (channels.getSelectedIndex());

    return content;
}

std::unique_ptr<TabContent> MainComponent::makeOutputTab()
{
    auto content = std::make_unique<OutputControlsTabContent>();
    outputMeter = &content->getMeter();
    outputMeter->onGainChanged = [this] (float dB)
    {
        audioRouter.setGain (GainScale::faderDbToGain (dB));
        session.markChanged();

        if (oscController != nullptr)
            oscController->sendFeedback ("/status/gain", GainScale::gainToWireDb (audioRouter.getGain()));
    };
    publishLevelTargets();
    return content;
}

std::unique_ptr<TabContent> MainComponent::makeOSCSettingsTab()
{
    auto tab = std::make_unique<OSCSettingsTabContent>();
    oscSettingsTab = tab.get();
    const auto& osc = appConfig.setup.osc;
    tab->setSettings (osc.enabled, osc.listenPort, osc.feedbackIP, osc.feedbackPort);
    tab->setLoopbackOnly (osc.loopbackOnly);
    tab->setLocalAddress (OSCSettingsTabContent::findLocalAddress());

    if (oscController != nullptr)
    {
        const auto listening = oscController->isListening();
        tab->setBoundPort (oscController->getListeningPort());
        tab->setStatus (listening, listening ? "Listening on port " + juce::String (oscController->getListeningPort()) : "Disabled");
        tab->setSubscriberCount (oscController->getSubscriberCount (OSCSubscriptions::Kind::state),
                                 oscController->getSubscriberCount (OSCSubscriptions::Kind::meters));
        tab->setAdvertisingStatus (oscController->getAdvertisingStatus());
    }

    tab->onEnabledChanged = [this] (bool enabled)
    { session.setOSCEnabled (enabled); };
    tab->onListenPortChanged = [this] (int port)
    { session.setOSCListenPort (port); };
    tab->onLoopbackOnlyChanged = [this] (bool loopbackOnly)
    { session.setOSCLoopbackOnly (loopbackOnly); };
    tab->onFeedbackTargetChanged = [this] (const juce::String& ip, int port)
    { session.setOSCFeedbackTarget (ip, port); };

    return tab;
}

void MainComponent::openConfigurationFile (const juce::File& file)
{
    configurationManager.loadConfigurationFromFile (file);
}

//==============================================================================
void MainComponent::showGain (float gain)
{
    if (outputMeter != nullptr)
        outputMeter->setGainDb (GainScale::gainToFaderDb (gain));
}

void MainComponent::togglePanel (PanelLocation location, bool fromKeyboard)
{
    const auto visible = ! tabFrameworkManager.isPanelVisible (location);
    tabFrameworkManager.setPanelVisible (location, visible);

    if (location == PanelLocation::Left)
        header.setLeftPanelVisible (visible);
    else if (location == PanelLocation::Right)
        header.setRightPanelVisible (visible);
    else
        header.setBottomPanelVisible (visible);

    // A shortcut is a glance; a header click is a choice the session keeps.
    if (! fromKeyboard)
        session.markChanged();
}

//==============================================================================
void MainComponent::forgetMissingRecentFile (const juce::File& file)
{
    MainCommands::reportMissingRecentFile (file);
    session.forgetRecentFile (file);
}

void MainComponent::showClearAllNamesConfirmation()
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon,
                                        "Clear All Track Names",
                                        "Are you sure you want to clear all names?\n\nThis will reset all custom names to their defaults.",
                                        "Clear All",
                                        "Cancel",
                                        nullptr,
                                        juce::ModalCallbackFunction::create ([safeThis = juce::Component::SafePointer<MainComponent> (this)] (int result)
                                                                             {
                                                                                 if (result != 0 && safeThis != nullptr)
                                                                                     safeThis->channels.clearAllNames(); }));
}

//==============================================================================
void MainComponent::checkForPreviousCrash()
{
    previousCrashLog = BugReportWriter::findRecentCrashLog();

    if (! previousCrashLog.existsAsFile())
        return;

    juce::Logger::writeToLog ("Previous crash detected: " + previousCrashLog.getFileName());
    juce::Timer::callAfterDelay (500, [safeThis = juce::Component::SafePointer<MainComponent> (this), path = previousCrashLog.getFullPathName()]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->showBugReportModal (true, path); });
}

void MainComponent::showBugReportModal (bool afterCrash, const juce::String& crashLogPath)
{
    bugReportModal.getAppState = [this]
    { return BugReportWriter::describe (getAppState()); };
    bugReportModal.setPostCrashMode (afterCrash, crashLogPath);
    bugReportModal.onClose = [this]
    { closeOverlay (bugReportModal); };

    showOverlay (bugReportModal);
}

BugReportWriter::AppState MainComponent::getAppState() const
{
    BugReportWriter::AppState state;

    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        state.hasDevice = true;
        state.deviceName = device->getName();
        state.sampleRate = device->getCurrentSampleRate();
        state.bufferSize = device->getCurrentBufferSizeSamples();
        state.activeInputs = device->getActiveInputChannels().countNumberOfSetBits();
        state.activeOutputs = device->getActiveOutputChannels().countNumberOfSetBits();
    }

    state.selectedChannel = channels.getSelectedIndex();
    state.selectedOutputPair = selectors.pair.getSelectedId() - 1;
    state.outputDevice = selectors.output.getText();
    return state;
}

void MainComponent::closeOverlay (ModalBase& overlay)
{
    overlay.setVisible (false);

    if (auto* parent = overlay.getParentComponent())
        parent->removeChildComponent (&overlay);
}

void MainComponent::showOverlay (ModalBase& overlay)
{
    auto* top = getTopLevelComponent();
    overlay.setVisible (true);
    top->addAndMakeVisible (overlay);
    overlay.setBounds (top->getLocalBounds());
    overlay.toFront (true);
}

//==============================================================================
void MainComponent::publishLevelTargets (bool withStrips, bool withTrackRows)
{
    LevelTargets targets;

    if (withStrips)
        channelStripManager.addLevelTargets (targets);

    if (withTrackRows && tracksTab != nullptr)
        tracksTab->addLevelTargets (targets);

    if (outputMeter != nullptr)
        targets.output = &outputMeter->getLevelWord();

    levelTargets.publish (targets);
}

void MainComponent::updateInputChannelLabel()
{
    header.getTrackNavigation().getChannelLabel().setText (channels.getInputLabel(), juce::dontSendNotification);
}

void MainComponent::updateFooter()
{
    footer.setInputDevice (selectors.input.getText());
    footer.setOutputDevice (selectors.output.getText(), selectors.pair.getText());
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

    header.setBounds (0, 0, w, headerHeight);
    footer.setBounds (0, headerHeight + rest - footerHeight, w, footerHeight);

    tabFrameworkManager.setAvailableArea ({ 0, headerHeight, w, rest - footerHeight });
    tabFrameworkManager.calculateLayout();
    layOutStrips (tabFrameworkManager.getCentreArea());
}

void MainComponent::layOutStrips (juce::Rectangle<int> centre)
{
    const auto vw = juce::jmax (centre.getWidth() - 20, 0);
    const auto vh = juce::jmax (centre.getHeight() - 20, 0);
    channelViewport.setBounds (centre.getX() + 10, centre.getY() + 10, vw, vh);

    juce::Array<juce::Component*> strips;

    for (int i = 0; i < channelStripManager.getNumStrips(); ++i)
        strips.add (channelStripManager.getStrip (i));

    StripGridLayout::layOut (channelStripContainer, strips, vw, vh);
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
        channels.setDeviceChannels (device->getInputChannelNames());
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
