/*
 * Builds and runs the main window. The constructor first connects every hook set to the shared
 * models, then adds the header, footer and channel view. It then restores the saved session, opens
 * the audio devices and restores the state that depends on them, and starts the remote
 * controllers, the tab panels and autosave. The hook sets connect the channel model, monitor
 * switches, selectors, output pair and remote to one another, so most later changes travel through
 * their callbacks rather than through this class. The audio callbacks hand each block to the block
 * processor, and prepareToPlay republishes the channel map on every device start.
 */
#include "app/MainComponent.h"

#include "app/BugReportFlow.h"
#include "app/ChannelViewHooks.h"
#include "app/ClearNamesConfirmation.h"
#include "app/DeviceHooks.h"
#include "app/DeviceReturnHooks.h"
#include "app/MainCommands.h"
#include "app/MonitorHooks.h"
#include "app/MonitorSectionHooks.h"
#include "app/OverlayHost.h"
#include "app/RemoteHooks.h"
#include "app/RemoteStatusHooks.h"
#include "app/SessionHooks.h"
#include "app/TabFactories.h"
#include "app/UpdateChecker.h"
#include "app/WebRemoteHooks.h"
#include "app/WindowPanels.h"
#include "app/WindowPlacement.h"
#include "audio/SelectedChannelsDeviceType.h"
#include "audio/StartingDevices.h"
#include "diagnostics/ErrorHandler.h"
#include "look/ColorScheme.h"
#include "platform/BundleInfo.h"
#include "platform/GainScale.h"
#include "ui/DeviceSettingsTabContent.h"
#include "ui/PlaceholderTabContent.h"

MainComponent::MainComponent()
{
    // Both constructors share start; the other one runs on a device manager that the caller gives.
    start();
}

MainComponent::MainComponent (juce::AudioDeviceManager& devicesToUse)
    : juce::AudioAppComponent (devicesToUse)
{
    start();
}

void MainComponent::start()
{
    // It fills every pixel: nothing behind it is painted for each meter frame.
    setOpaque (true);
    // Made before the first log line below and reset last in the destructor.
    debugLog = std::make_unique<DebugLog>();
    juce::Logger::writeToLog ("MainComponent constructor starting...");

    UpdateChecker::getInstance();
    juce::Logger::writeToLog (UpdateChecker::getFeedUrl().isEmpty() ? "UpdateChecker initialized (no update feed configured for this build)"
                                                                    : "UpdateChecker initialized (update feed: " + UpdateChecker::getFeedUrl() + ")");

    // The remote, device and channel hooks are connected before any device is opened, so the
    // handle*Changed calls further down already run through them.
    installRemoteHooks();
    installDeviceHooks();
    DeviceReturnHooks::connect (deviceCoordinator, channels, selectors, remote, outputPair, blockProcessor, footer);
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

    // The notice is added hidden; the device hooks show it while no device is open.
    addAndMakeVisible (channelViewport);
    addChildComponent (noDeviceNotice);
    // The arguments are vertical then horizontal: the channel view scrolls vertically only.
    channelViewport.setScrollBarsShown (true, false);

    setSize (800, 600);

    // Read first, so that the session's devices are the first the manager opens.
    const auto restored = session.restore();

    juce::Logger::writeToLog ("About to call setAudioChannels...");
    // Registered before setAudioChannels initialises the manager, so it is among the device types
    // the manager can open.
    SelectedChannelsDeviceType::addTo (deviceManager);
    const auto startingDevices = StartingDevices::describe (appConfig.setup.inputDevice, appConfig.setup.outputDevice);
    // 32 input and 32 output channels are requested, with the setup that describe built from the
    // saved device names.
    setAudioChannels (32, 32, startingDevices.get());
    juce::Logger::writeToLog ("setAudioChannels completed");

    // The device lists are filled before restore looks the saved names up in them.
    deviceCoordinator.updateDeviceList();

    // Before their hooks exist: a restored state is no change to report or save.
    monitorSwitches.setDim (appConfig.setup.outputDim);
    monitorSwitches.setMute (appConfig.setup.outputMute);
    MonitorSectionHooks::restore (monitorSection, appConfig.monitor);
    channelViews.setBridgeForced (appConfig.meterBridge);
    // restore sends no notification, so the coordinator is told about both devices explicitly
    // below.
    selectors.restore (true, appConfig.setup.inputDevice);
    selectors.restore (false, appConfig.setup.outputDevice);

    // Cleared on both sides: the router's atomic, shared with the audio side, and the channel
    // model's selection.
    audioRouter.selectedInputChannel.store (-1);
    channels.clearSelection();

    // Input, then output, then the channel: the pair list comes from the output device's bring-up,
    // so the channel change follows it.
    deviceCoordinator.handleInputDeviceChanged();
    deviceCoordinator.handleOutputDeviceChanged();
    deviceCoordinator.handleOutputChannelChanged();
    updateFooter();

    // The OSC controller and the web remote are made after the devices and the restored state are
    // in place, and both work through the same remote commands.
    oscController = std::make_unique<OSCController> (remote);
    installOSCHooks();
    // The saved enabled flag goes into getOSCSettings, and the settings it returns are applied at
    // once.
    oscController->applySettings (session.getOSCSettings (appConfig.setup.osc.enabled));
    webRemote = std::make_unique<WebRemote> (remote);
    WebRemoteHooks::connect (*webRemote, session, remote, selectors.pair, webRemoteTab);

    juce::Logger::writeToLog (restored == SessionKeeper::Restored::restored     ? "App started - configuration restored from last session"
                              : restored == SessionKeeper::Restored::unreadable ? "App started - session file unreadable, default settings"
                                                                                : "App started - first start, default settings");

    setupTabFramework();

    // outputMeter is set by the output tab's factory, so it may still be null here; the saved gain
    // is then not put on any meter.
    if (outputMeter != nullptr)
        session.restoreGain();

    // Posted, so the pair is chosen only after the device switches' posted notifications have
    // rebuilt the pair list; true logs the restored pair.
    selectors.choosePairLater (appConfig.setup.outputPair, true);

    // After the selectors' posted changes: the session's devices, when not listed, are awaited.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<MainComponent> (this), setup = appConfig.setup]
                                     {
                                         // The SafePointer becomes null if the component is
                                         // deleted first, so the posted call then does nothing;
                                         // setup is captured by value for the same reason.
                                         if (safeThis != nullptr)
                                             safeThis->deviceCoordinator.awaitDevices (setup.inputDevice, setup.outputDevice, setup.outputPair); });
    installMonitorHooks();
    checkForPreviousCrash();
    // Autosave starts last, after every restored value has been set.
    session.startAutosave();
}

MainComponent::~MainComponent()
{
    // The controller reports its last status while it stops; no tab is told any more.
    if (oscController != nullptr)
        oscController->onStatusChanged = nullptr;

    // A managed session is not saved here; otherwise the result of save picks the log line, and
    // getSaveProblem gives the reason when it failed.
    juce::Logger::writeToLog (session.isManaged() ? "App shutdown - the session manager keeps the session"
                              : session.save()    ? "App shutdown - configuration saved for next launch"
                                                  : "App shutdown - configuration not saved: " + session.getSaveProblem());

    // The crash log found at start is deleted on a normal shutdown, so it is not found again at
    // the next start.
    if (previousCrashLog.existsAsFile())
    {
        juce::Logger::writeToLog ("Deleting crash log: " + previousCrashLog.getFileName());
        previousCrashLog.deleteFile();
    }

    // Stops the audio device before the level targets go.
    shutdownAudio();
    // No block runs any more; the meters may go.
    levelTargets.clear();
    // Reset last, after the final log lines above.
    debugLog.reset();
}

//==============================================================================
void MainComponent::installDeviceHooks()
{
    // The two empty function members are filled below: layOut re-runs this component's layout, and
    // showDevices refreshes the footer.
    DeviceHooks::Parts parts { deviceManager, channels, clipIndicators, outputPair, remote, {}, {}, noDeviceNotice };
    parts.layOut = [this]
    { resized(); };
    parts.showDevices = [this]
    { updateFooter(); };
    DeviceHooks::connect (selectors, deviceCoordinator, std::move (parts));
}

void MainComponent::installChannelHooks()
{
    // The three empty function members are filled below with this component's input label, layout
    // and level-target publishing.
    ChannelViewHooks::Views views { channelViews, clipIndicators, tracksTab, remote, audioRouter, {}, {}, {} };
    views.showInputLabel = [this]
    { updateInputChannelLabel(); };
    views.layOut = [this]
    { resized(); };
    views.publishLevelTargets = [this] (bool withStrips, bool withTrackRows)
    { publishLevelTargets (withStrips, withTrackRows); };
    ChannelViewHooks::connect (channels, std::move (views));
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
    { togglePanel (PanelLocation::Left); };
    header.onRightPanelToggle = [this]
    { togglePanel (PanelLocation::Right); };
    header.onBottomPanelToggle = [this]
    { togglePanel (PanelLocation::Bottom); };
}

void MainComponent::installSessionHooks()
{
    SessionHooks::connect (session, configurationManager, { *this, deviceCoordinator, selectors, channels, audioRouter, monitorSwitches, outputGain, monitorSection, tabFrameworkManager, channelViews, currentOutputPair, outputMeter, tracksTab, oscSettingsTab, oscController });
    // An empty problem clears the footer's settings notice; any other is shown with a prefix.
    session.onSaveProblemChanged = [this] (const juce::String& problem)
    { footer.setNotice ("settings", problem.isEmpty() ? problem : "Settings not saved: " + problem); };
}

void MainComponent::installRemoteHooks()
{
    RemoteHooks::connect (remote, channels, monitorSwitches, clipIndicators, outputGain);

    // Availability comes from the coordinator's device list, not from what the selector happens to
    // show.
    remote.isDeviceAvailable = [this] (const juce::String& name, bool isInput)
    { return deviceCoordinator.checkDeviceAvailable (name, isInput); };
    remote.chooseDevice = [this] (bool isInput, const juce::String& name, ChangeOrigin origin)
    {
        // A device chosen over the remote ends any wait for a lost device before the selector
        // changes.
        deviceCoordinator.cancelReturn ("a device was chosen over OSC");
        // chooseNow notifies synchronously, so the device switch and its report under this origin
        // happen inside the call.
        return selectors.chooseNow (isInput, name, origin);
    };
    remote.getDevice = [this] (bool isInput)
    { return (isInput ? selectors.input : selectors.output).getText(); };

    // The meter shows the gain on the fader scale, while remote clients get it on the wire scale;
    // both come from the same gain.
    outputGain.onChanged = [this] (float gain, ChangeOrigin origin)
    {
        if (outputMeter != nullptr)
            outputMeter->setGainDb (GainScale::gainToFaderDb (gain));

        remote.report ("/status/gain", GainScale::gainToWireDb (gain), origin);
    };
}

void MainComponent::installOSCHooks()
{
    RemoteStatusHooks::connect (*oscController, remote, oscSettingsTab, channelViews, outputMeter);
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
    { ClearNamesConfirmation::ask (*this, channels); };
    actions.checkForUpdates = []
    { UpdateChecker::getInstance().checkForUpdates(); };
    actions.showAbout = [this]
    { showOverlay (aboutModal); };
    actions.togglePanel = [this] (PanelLocation location)
    { togglePanel (location); };
    // The stored paths are returned as they are; the submenu rebuilds and trims its list each time
    // it opens.
    actions.getRecentFiles = [this]
    { return appConfig.recentFiles; };
    actions.openRecentFile = [this] (const juce::File& file)
    { configurationManager.loadConfigurationFromFile (file); };
    actions.forgetRecentFile = [this] (const juce::File& file)
    { session.forgetRecentFile (file); };
    actions.clearRecentFiles = [this]
    { session.clearRecentFiles(); };
    // Flips the forced state; the bridge command's tick reads the same state through
    // isMeterBridgeForced.
    actions.toggleMeterBridge = [this]
    { channelViews.setBridgeForced (! channelViews.isBridgeForced()); };
    actions.isMeterBridgeForced = [this]
    { return channelViews.isBridgeForced(); };
    // The monitor hook sets fill in their actions before fill runs; fill takes Actions by value,
    // so later changes to it would not reach the table.
    MonitorHooks::addCommands (actions, monitorSwitches, clipIndicators);
    MonitorSectionHooks::addCommands (actions, monitorSection, outputGain);
    MainCommands::fill (commands, std::move (actions));
}

void MainComponent::installMonitorHooks()
{
    MonitorHooks::Views views { channelViews, {}, {}, {} };
    // Read through a function each time, so the hooks get whatever component the tab holds when
    // they run.
    views.outputTab = [this]
    { return outputTab.getComponent(); };
    views.tracksTab = [this]
    { return tracksTab.getComponent(); };
    views.showSelectedClip = [this]
    { updateInputChannelLabel(); };
    MonitorHooks::connect (monitorSwitches, clipIndicators, remote, std::move (views));
    // The monitor section hooks get the output tab the same way, through a function read at each
    // use.
    MonitorSectionHooks::connect ({ monitorSection, channels, outputGain, remote, [this]
                                    { return outputTab.getComponent(); } });
}

//==============================================================================
void MainComponent::setupTabFramework()
{
    // Each factory runs when a panel makes its tab; the tracks, output, OSC and web remote
    // factories fill in the holders given, which other hooks read.
    tabRegistry.registerTabType ("tracks", "Tracks", [this]
                                 { return TabFactories::makeTracksTab (tabParts(), tracksTab); });
    tabRegistry.registerTabType ("placeholder1", "Panel 1", []
                                 { return std::make_unique<PlaceholderTabContent> ("Panel 1", ColorScheme::Primary.withAlpha ((juce::uint8) 0x33)); });
    tabRegistry.registerTabType ("placeholder2", "Panel 2", []
                                 { return std::make_unique<PlaceholderTabContent> ("Panel 2", juce::Colours::green.withAlpha ((juce::uint8) 0x33)); });
    tabRegistry.registerTabType ("outputControls", "Output", [this]
                                 { return TabFactories::makeOutputTab (tabParts(), outputTab, outputMeter); });
    tabRegistry.registerTabType ("deviceSettings", "Audio I/O", []
                                 { return std::make_unique<DeviceSettingsTabContent>(); });
    tabRegistry.registerTabType ("oscSettings", "OSC", [this]
                                 { return TabFactories::makeOSCTab (session, oscController, oscSettingsTab); });
    tabRegistry.registerTabType ("webRemote", "Web Remote", [this]
                                 { return WebRemoteHooks::makeTab (*webRemote, session, webRemoteTab); });

    // The device tab is connected through the bottom panel's active tab content right after the
    // panels are built.
    auto& bottomPanel = WindowPanels::build (tabFrameworkManager, tabRegistry);

    TabFactories::connectDeviceTab (bottomPanel.getActiveTabContent(), selectors, audioRouter);

    // Runs after every tab type is registered, since the panels it restores make their tabs
    // through the registry.
    WindowPanels::restore (tabFrameworkManager, header, appConfig);

    // Any change to the panels' layout re-runs this component's layout.
    tabFrameworkManager.onLayoutChanged = [this]
    { resized(); };

    // addChildComponent leaves each panel's visibility as it is, so the visibility just restored
    // holds.
    for (const auto location : { PanelLocation::Left, PanelLocation::Right, PanelLocation::Top, PanelLocation::Bottom })
        if (auto* panel = tabFrameworkManager.getPanel (location))
            addChildComponent (panel);

    // Laid out once now that the panels exist.
    resized();
}

TabFactories::Parts MainComponent::tabParts()
{
    return { channels, clipIndicators, monitorSwitches, outputGain, monitorSection, [this]
             { return selectors.getPairNames(); },
             [this] (bool withStrips, bool withTrackRows)
             { publishLevelTargets (withStrips, withTrackRows); } };
}

//==============================================================================
void MainComponent::togglePanel (PanelLocation location)
{
    const auto visible = ! tabFrameworkManager.isPanelVisible (location);
    tabFrameworkManager.setPanelVisible (location, visible);

    // Left and Right have their own header toggles; every other location updates the bottom
    // toggle.
    if (location == PanelLocation::Left)
        header.setLeftPanelVisible (visible);
    else if (location == PanelLocation::Right)
        header.setRightPanelVisible (visible);
    else
        header.setBottomPanelVisible (visible);
}

//==============================================================================
void MainComponent::checkForPreviousCrash()
{
    // The crash log from the last run is kept so the destructor can delete it; the callback opens
    // the report in crash mode with its path.
    previousCrashLog = BugReportFlow::checkForPreviousCrash (*this, [this] (const juce::String& path)
                                                             { showBugReportModal (true, path); });
}

void MainComponent::showBugReportModal (bool afterCrash, const juce::String& crashLogPath)
{
    // The description is built through a function, so it reflects the devices and channels at the
    // moment the report is made.
    BugReportFlow::show (
        bugReportModal,
        [this]
        { return BugReportFlow::describe (deviceManager, channels, selectors); },
        afterCrash,
        crashLogPath,
        [this]
        { closeOverlay (bugReportModal); },
        [this]
        { showOverlay (bugReportModal); });
}

void MainComponent::closeOverlay (ModalBase& overlay)
{
    OverlayHost::close (overlay);
}

void MainComponent::showOverlay (ModalBase& overlay)
{
    OverlayHost::show (overlay, *this);
}

//==============================================================================
void MainComponent::publishLevelTargets (bool withStrips, bool withTrackRows)
{
    // withStrips and withTrackRows choose which views' meters are gathered; the gathered list
    // replaces the published one.
    levelTargets.publish (ChannelViewHooks::gatherLevelTargets (channelViews, tracksTab, outputMeter, withStrips, withTrackRows));
}

void MainComponent::updateInputChannelLabel()
{
    // The bridge shows numbers only: the header names the selected input as the strip would.
    const auto label = channelViews.isBridgeShown() ? ChannelModel::makeInputChannelLabel (channels.getSelectedIndex(), channels.getShownNames(), channels.isLinkActive (channels.getSelectedIndex()))
                                                    : channels.getInputLabel();
    // Set without notifying the label's listeners.
    header.getTrackNavigation().getChannelLabel().setText (label, juce::dontSendNotification);
    // The index is -1 when no input is selected.
    header.getTrackNavigation().showClip (clipIndicators.isLatched (channels.getSelectedIndex()));
}

void MainComponent::updateFooter()
{
    footer.setInputDevice (selectors.input.getText());
    footer.setOutputDevice (selectors.output.getText(), selectors.pair.getText());

    // While a lost device is awaited, the footer names it after the device names set above.
    if (const auto& awaited = deviceCoordinator.getPendingReturn(); awaited.isPending())
        footer.showWaitingFor (awaited.getDeviceName());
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
    // The header takes up to 48 px and the footer up to 32 px of what is left. At 600 px high the
    // header gets 48, the footer 32 and the panels 520 from y = 48; at 60 px high they get 48, 12
    // and 0.
    const auto headerHeight = juce::jmin (48, h);
    const auto rest = h - headerHeight;
    const auto footerHeight = juce::jmin (32, rest);

    header.setBounds (0, 0, w, headerHeight);
    // The footer's top is headerHeight + rest - footerHeight, which is h - footerHeight, so it
    // sits on the bottom edge.
    footer.setBounds (0, headerHeight + rest - footerHeight, w, footerHeight);

    tabFrameworkManager.setAvailableArea ({ 0, headerHeight, w, rest - footerHeight });
    tabFrameworkManager.calculateLayout();
    layOutInputs (tabFrameworkManager.getCentreArea());
}

void MainComponent::layOutInputs (juce::Rectangle<int> centre)
{
    // The channel views get a 10 px margin on each side, while the notice spans the whole centre
    // area.
    channelViews.layOut (centre.reduced (10));
    noDeviceNotice.setBounds (centre);
}

//==============================================================================
void MainComponent::prepareToPlay (int, double newSampleRate)
{
    // An atomic store, since the router's fields are shared with the audio side.
    audioRouter.sampleRate.store (newSampleRate);

    // Every start of the device (on JACK also every patchbay change) may pack the
    // active channels differently; no block runs while this is called.
    if (auto* device = deviceManager.getCurrentAudioDevice())
        channelMaps.publish (ChannelMap::fromActiveChannels (device->getActiveInputChannels(), device->getActiveOutputChannels()));

    // The strips are made from the device's input names on the first start that has a device;
    // later starts only update the rate and the channel map.
    if (channelStripsCreated)
        return;

    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        juce::Logger::writeToLog ("Audio device ready in prepareToPlay: " + device->getName());
        channels.setDeviceChannels (device->getInputChannelNames());
        channelStripsCreated = true;
        juce::Logger::writeToLog ("Channel strips created: " + juce::String (channelViews.getNumInputs()));
        return;
    }

    // Reached only while no strips exist and no device is current; the flag stays false, so the
    // next prepareToPlay tries again.
    ErrorHandler::getInstance().reportError ("Audio device not ready in prepareToPlay",
                                             ErrorHandler::Severity::Error,
                                             ErrorHandler::Source::Device);
}

void MainComponent::getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill)
{
    // Runs on the audio thread; all work on the block is left to the block processor.
    blockProcessor.process (bufferToFill);
}
