#include "app/MainComponent.h"

#include "app/BundleInfo.h"
#include "app/StripGridLayout.h"
#include "app/UpdateChecker.h"
#include "config/RecentFilesManager.h"
#include "diagnostics/CrashHandler.h"
#include "diagnostics/ErrorHandler.h"
#include "diagnostics/LogsFolder.h"
#include "ui/ColorScheme.h"
#include "ui/DeviceSettingsTabContent.h"
#include "ui/OutputControlsTabContent.h"
#include "ui/PlaceholderTabContent.h"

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

    UpdateChecker::getInstance();
    juce::Logger::writeToLog (UpdateChecker::getFeedUrl().isEmpty() ? "UpdateChecker initialized (no update feed configured for this build)"
                                                                    : "UpdateChecker initialized (update feed: " + UpdateChecker::getFeedUrl() + ")");

    installDeviceHooks();
    installChannelStripHooks();
    installConfigurationHooks();

    addAndMakeVisible (header);
    installHeaderHooks();

    addAndMakeVisible (footer);
    footer.onReportBug = [this]
    { showBugReportModal (false, {}); };

    aboutModal.onClose = [this]
    {
        aboutModal.setVisible (false);

        if (auto* parent = aboutModal.getParentComponent())
            parent->removeChildComponent (&aboutModal);
    };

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

    addAndMakeVisible (channelViewport);
    channelViewport.setViewedComponent (&channelStripContainer, false);
    channelViewport.setScrollBarsShown (true, false);

    setSize (800, 600);

    juce::Logger::writeToLog ("About to call setAudioChannels...");
    setAudioChannels (32, 32);
    juce::Logger::writeToLog ("setAudioChannels completed");

    deviceCoordinator.updateDeviceList();

    restoreSession();

    audioRouter.selectedInputChannel.store (-1);
    channelStripManager.clearSelection();

    deviceCoordinator.handleInputDeviceChanged();
    deviceCoordinator.handleOutputDeviceChanged();
    deviceCoordinator.handleOutputChannelChanged();
    updateFooter();

    createOSCController();

    juce::Logger::writeToLog ("App started - configuration restored from last session");

    setupTabFramework();

    applyRestoredGain();
    restoreOutputPairOnceListed();
    checkForPreviousCrash();
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);

    // The controller reports its last status while it stops; no tab is told any more.
    if (oscController != nullptr)
        oscController->onStatusChanged = nullptr;

    saveConfig();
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

//==============================================================================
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

        if (tracksTab != nullptr)
            tracksTab->updateChannelList (channelStripManager.getStripNames());

        resized();
    };

    deviceCoordinator.onOutputChannelChanged = [this]
    {
        const auto pair = outputPairSelector.getSelectedItemIndex();
        currentOutputPair.store (pair);
        audioRouter.setSelectedOutputPair (pair);
    };

    deviceCoordinator.onDevicesChanged = [this]
    { updateFooter(); };
}

void MainComponent::installChannelStripHooks()
{
    channelStripManager.onChannelSelected = [this] (int index)
    {
        audioRouter.setSelectedInputChannel (index);

        if (tracksTab != nullptr)
            tracksTab->setSelectedChannel (index);

        if (oscController != nullptr)
            oscController->sendFeedback ("/status/selected-channel", index < 0 ? 0 : index + 1);
    };

    channelStripManager.onChannelLabelChanged = [this]
    { updateInputChannelLabel(); };
    channelStripManager.onLayoutNeeded = [this]
    { resized(); };
    channelStripManager.onChannelNamesReset = [this] (const juce::StringArray& names)
    {
        if (tracksTab != nullptr)
            tracksTab->updateChannelList (names);
    };

    channelStripManager.onStripsWillChange = [this]
    { publishLevelTargets (false, true); };
    channelStripManager.onStripsChanged = [this]
    {
        publishLevelTargets();
        resized();
    };
}

void MainComponent::installConfigurationHooks()
{
    configurationManager.isDeviceAvailable = [this] (const juce::String& name, bool isInput)
    { return deviceCoordinator.checkDeviceAvailable (name, isInput); };
    configurationManager.onGatherConfiguration = [this] (ConfigFile& config)
    { gatherConfiguration (config); };
    configurationManager.onApplyConfiguration = [this] (const ConfigFile& config)
    { applyConfiguration (config); };
    configurationManager.onClearTrackNames = [this]
    {
        if (tracksTab != nullptr)
            tracksTab->commitPendingEdit();

        channelStripManager.clearAllTrackNames();
    };
    configurationManager.onSaveSessionState = [this]
    { saveConfig(); };
}

void MainComponent::gatherConfiguration (ConfigFile& config)
{
    // A name still being typed belongs to what is saved.
    if (tracksTab != nullptr)
        tracksTab->commitPendingEdit();

    config.targetInputDevice = inputDeviceSelector.getText();
    config.targetOutputDevice = outputDeviceSelector.getText();
    // Without a pair (no output device) the file must still open again.
    config.selectedOutputPair = juce::jmax (0, currentOutputPair.load());
    // The gain being heard: the fader shows at most +12 dB and not every path moves it.
    config.outputGain = audioRouter.getGain();
    config.trackNames = appConfig.customChannelNames;
    config.oscEnabled = appConfig.oscEnabled;
    config.oscListenPort = appConfig.oscListenPort;
    config.oscFeedbackIP = appConfig.oscFeedbackIP;
    config.oscFeedbackPort = appConfig.oscFeedbackPort;
}

void MainComponent::applyConfiguration (const ConfigFile& config)
{
    const auto choose = [this] (juce::ComboBox& selector, const juce::String& name, bool isInput)
    {
        if (! deviceCoordinator.checkDeviceAvailable (name, isInput))
        {
            selector.setSelectedItemIndex (0, juce::sendNotificationAsync);
            return;
        }

        for (int i = 0; i < selector.getNumItems(); ++i)
            if (selector.getItemText (i) == name)
                return selector.setSelectedItemIndex (i, juce::sendNotificationAsync);
    };

    choose (inputDeviceSelector, config.targetInputDevice, true);
    choose (outputDeviceSelector, config.targetOutputDevice, false);

    appConfig.customChannelNames = config.trackNames;
    appConfig.dirty = true;
    channelStripManager.updateChannelStrips();

    if (tracksTab != nullptr)
        tracksTab->updateChannelList (channelStripManager.getStripNames());

    if (outputMeter != nullptr)
    {
        const auto dB = config.outputGain > 0.0f ? juce::jmax (-60.0f, 20.0f * std::log10 (config.outputGain)) : -60.0f;
        outputMeter->setGainDb (dB);
        audioRouter.setGain (config.outputGain);
    }

    // The device switch above runs as a posted call and rebuilds the pair list; the
    // file's pair is chosen after it, or it would be lost.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<MainComponent> (this), pair = config.selectedOutputPair]
                                     {
                                         if (safeThis != nullptr && pair >= 0 && pair < safeThis->outputPairSelector.getNumItems())
                                             safeThis->outputPairSelector.setSelectedItemIndex (pair, juce::sendNotificationSync); });

    appConfig.oscEnabled = config.oscEnabled;
    appConfig.oscListenPort = config.oscListenPort;
    appConfig.oscFeedbackIP = config.oscFeedbackIP;
    appConfig.oscFeedbackPort = config.oscFeedbackPort;

    if (oscController != nullptr)
        oscController->applySettings (sessionOSCSettings (config.oscEnabled));

    if (oscSettingsTab != nullptr)
        oscSettingsTab->setSettings (config.oscEnabled, config.oscListenPort, config.oscFeedbackIP, config.oscFeedbackPort);
}

//==============================================================================
juce::StringArray MainComponent::getMenuBarNames()
{
    return { "File", "Edit", "Help" };
}

juce::PopupMenu MainComponent::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    const auto shortcut = [] (int keyCode, juce::ModifierKeys modifiers)
    { return juce::KeyPress (keyCode, modifiers, 0).getTextDescriptionWithIcons(); };
    const auto command = juce::ModifierKeys::commandModifier;

    if (topLevelMenuIndex == 0)
    {
        menu.addItem (juce::PopupMenu::Item ("New").setID (1).setEnabled (true));
        menu.addItem (juce::PopupMenu::Item ("Open...").setID (2));

        juce::PopupMenu recent;
        const auto files = RecentFilesManager (appConfig.recentFiles).getFiles();

        for (int i = 0; i < files.size(); ++i)
            recent.addItem (1001 + i, files[i].getFileName());

        if (files.isEmpty())
        {
            recent.addItem (-1, "(No Recent Files)", false);
        }
        else
        {
            recent.addSeparator();
            recent.addItem (1011, "Clear Recent Files");
        }

        menu.addSubMenu ("Open Recent", recent, ! files.isEmpty());
        menu.addSeparator();
        menu.addItem (juce::PopupMenu::Item ("Save").setID (4));
        menu.addItem (juce::PopupMenu::Item ("Save As...").setID (5));

        // The shortcuts in the platform's own words; the key handler does the work.
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        {
            auto& item = items.getItem();

            if (item.itemID == 1)
                item.shortcutKeyDescription = shortcut ('N', command);
            else if (item.itemID == 2)
                item.shortcutKeyDescription = shortcut ('O', command);
            else if (item.itemID == 4)
                item.shortcutKeyDescription = shortcut ('S', command);
            else if (item.itemID == 5)
                item.shortcutKeyDescription = shortcut ('S', command | juce::ModifierKeys::shiftModifier);
        }
    }
    else if (topLevelMenuIndex == 1)
    {
        menu.addItem (6, "Clear All Names");
    }
    else if (topLevelMenuIndex == 2)
    {
        menu.addItem (7, "Check for Updates...");
        menu.addSeparator();
        menu.addItem (8, "Documentation");
        menu.addItem (10, "About Audio Corvane");
    }

    return menu;
}

juce::File MainComponent::getDocumentationFile()
{
    // Installed beside the application; in a build tree, the repository's copy.
    const auto installed = BundleInfo::getResourcesFolder().getChildFile ("user-guide.html");
    return installed;
}

void MainComponent::menuItemSelected (int menuItemId, int)
{
    switch (menuItemId)
    {
        case 1: configurationManager.newConfiguration(); break;
        case 2: configurationManager.openConfiguration(); break;
        case 4: configurationManager.saveConfiguration(); break;
        case 5: configurationManager.saveConfigurationAs(); break;
        case 6: showClearAllNamesConfirmation(); break;
        case 7: UpdateChecker::getInstance().checkForUpdates(); break;
        case 8:
        {
            const auto guide = getDocumentationFile();

            if (guide.existsAsFile())
                guide.startAsProcess();
            else
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                        "Documentation",
                                                        "The user guide was not found at:\n" + guide.getFullPathName(),
                                                        "OK");
            break;
        }
        case 10: showOverlay (aboutModal); break;
        case 1011: clearRecentFiles(); break;
        default:
            if (menuItemId >= 1001 && menuItemId <= 1010)
                openRecentFile (menuItemId - 1001);
            break;
    }
}

void MainComponent::openRecentFile (int position)
{
    const auto files = RecentFilesManager (appConfig.recentFiles).getFiles();

    if (position >= files.size())
        return;

    const auto file = files[position];

    if (file.existsAsFile())
        return configurationManager.loadConfigurationFromFile (file);

    forgetMissingRecentFile (file);
}

void MainComponent::openConfigurationFile (const juce::File& file)
{
    configurationManager.loadConfigurationFromFile (file);
}

void MainComponent::forgetMissingRecentFile (const juce::File& file)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "File Not Found",
                                            "The file '" + file.getFileName() + "' no longer exists.",
                                            "OK");

    for (int i = appConfig.recentFiles.size(); --i >= 0;)
        if (appConfig.recentFiles[i] == file.getFullPathName())
            appConfig.recentFiles.remove (i);

    appConfig.dirty = true;

    if (configurationManager.onSaveSessionState)
        configurationManager.onSaveSessionState();
}

void MainComponent::clearRecentFiles()
{
    appConfig.recentFiles.clear();
    appConfig.dirty = true;

    if (configurationManager.onSaveSessionState)
        configurationManager.onSaveSessionState();

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon,
                                            "Recent Files Cleared",
                                            "The recent files list has been cleared.",
                                            "OK");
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
                                                                                 if (result == 0 || safeThis == nullptr)
                                                                                     return;

                                                                                 safeThis->channelStripManager.clearAllTrackNames();
                                                                                 safeThis->updateInputChannelLabel(); }));
}

//==============================================================================
bool MainComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return keyPressed (key);
}

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    using juce::ModifierKeys;
    const auto modifiers = key.getModifiers().withoutMouseButtons().getRawFlags();
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    const auto is = [&] (juce::juce_wchar wanted, int wantedModifiers)
    { return letter == wanted && modifiers == wantedModifiers; };
    const auto command = ModifierKeys::commandModifier;

    if (is ('N', command))
        configurationManager.newConfiguration();
    else if (is ('O', command))
        configurationManager.openConfiguration();
    else if (is ('S', command))
        configurationManager.saveConfiguration();
    else if (is ('S', command | ModifierKeys::shiftModifier))
        configurationManager.saveConfigurationAs();
    else if (is ('B', command))
        togglePanelByKeyboard (PanelLocation::Left, &HeaderComponent::setLeftPanelVisible);
    else if (is ('J', command))
        togglePanelByKeyboard (PanelLocation::Bottom, &HeaderComponent::setBottomPanelVisible);
    else if (is ('B', command | ModifierKeys::altModifier))
        togglePanelByKeyboard (PanelLocation::Right, &HeaderComponent::setRightPanelVisible);
    else
        return false;

    return true;
}

void MainComponent::togglePanelByKeyboard (PanelLocation location, void (HeaderComponent::*showOnHeader) (bool))
{
    const auto visible = ! tabFrameworkManager.isPanelVisible (location);
    tabFrameworkManager.setPanelVisible (location, visible);
    (header.*showOnHeader) (visible);
}

void MainComponent::installHeaderHooks()
{
    header.onPreviousChannel = [this]
    { channelStripManager.selectPreviousChannel(); };
    header.onNextChannel = [this]
    { channelStripManager.selectNextChannel(); };
    header.onLogoClicked = [this]
    { showOverlay (aboutModal); };
    header.onLeftPanelToggle = [this]
    { togglePanel (PanelLocation::Left, &HeaderComponent::setLeftPanelVisible); };
    header.onRightPanelToggle = [this]
    { togglePanel (PanelLocation::Right, &HeaderComponent::setRightPanelVisible); };
    header.onBottomPanelToggle = [this]
    { togglePanel (PanelLocation::Bottom, &HeaderComponent::setBottomPanelVisible); };
}

void MainComponent::togglePanel (PanelLocation location, void (HeaderComponent::*showOnHeader) (bool))
{
    const auto visible = ! tabFrameworkManager.isPanelVisible (location);
    tabFrameworkManager.setPanelVisible (location, visible);
    (header.*showOnHeader) (visible);
    appConfig.dirty = true;
}

void MainComponent::checkForPreviousCrash()
{
    const auto logs = CrashHandler::getPreviousCrashLogs();

    if (logs.isEmpty())
        return;

    const auto newest = logs.getFirst();
    const auto modified = newest.getLastModificationTime();

    if (modified.toMilliseconds() == 0 || juce::Time::getCurrentTime() - modified > juce::RelativeTime::hours (24))
        return;

    juce::Logger::writeToLog ("Previous crash detected: " + newest.getFileName());
    previousCrashLog = newest;

    juce::Timer::callAfterDelay (500, [safeThis = juce::Component::SafePointer<MainComponent> (this), path = newest.getFullPathName()]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->showBugReportModal (true, path); });
}

void MainComponent::showBugReportModal (bool afterCrash, const juce::String& crashLogPath)
{
    bugReportModal.getAppState = [this]
    { return getAppStateText(); };
    bugReportModal.setPostCrashMode (afterCrash, crashLogPath);
    bugReportModal.onClose = [this]
    {
        bugReportModal.setVisible (false);

        if (auto* parent = bugReportModal.getParentComponent())
            parent->removeChildComponent (&bugReportModal);
    };

    showOverlay (bugReportModal);
}

juce::String MainComponent::getAppStateText()
{
    juce::String text;

    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        text << "Input Device: " << device->getName() << "\n";
        const auto rate = device->getCurrentSampleRate();
        text << "Sample Rate: " << (rate == std::floor (rate) ? juce::String ((juce::int64) rate) : juce::String (rate)) << " Hz\n";
        text << "Buffer Size: " << device->getCurrentBufferSizeSamples() << " samples\n";
        text << "Input Channels: " << device->getActiveInputChannels().countNumberOfSetBits() << "\n";
        text << "Output Channels: " << device->getActiveOutputChannels().countNumberOfSetBits() << "\n";
    }
    else
    {
        text << "Audio Device: Not initialized\n";
    }

    text << "Selected Input Channel: " << channelStripManager.getSelectedIndex() << "\n";
    text << "Selected Output Pair: " << (outputPairSelector.getSelectedId() - 1) << "\n";
    text << "Output Device: " << outputDeviceSelector.getText() << "\n";
    return text;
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
void MainComponent::setupTabFramework()
{
    tabRegistry.registerTabType ("tracks", "Tracks", [this]
                                 {
                                     auto content = std::make_unique<TracksTabContent> (&appConfig);
                                     tracksTab = content.get();
                                     content->onChannelNameChanged = [this] (int index, const juce::String& name)
                                     { handleTrackRenamed (index, name); };
                                     content->onRowsWillChange = [this] { publishLevelTargets (true, false); };
                                     content->onRowsChanged = [this] { publishLevelTargets(); };
                                     content->updateChannelList (channelStripManager.getStripNames());

                                     if (channelStripManager.getSelectedIndex() >= 0)
                                         content->setSelectedChannel (channelStripManager.getSelectedIndex());

                                     return std::unique_ptr<TabContent> (std::move (content)); });

    tabRegistry.registerTabType ("placeholder1", "Panel 1", []
                                 { return std::make_unique<PlaceholderTabContent> ("Panel 1", ColorScheme::Primary.withAlpha ((juce::uint8) 0x33)); });
    tabRegistry.registerTabType ("placeholder2", "Panel 2", []
                                 { return std::make_unique<PlaceholderTabContent> ("Panel 2", juce::Colours::green.withAlpha ((juce::uint8) 0x33)); });

    tabRegistry.registerTabType ("outputControls", "Output", [this]
                                 {
                                     auto content = std::make_unique<OutputControlsTabContent>();
                                     outputMeter = &content->getMeter();
                                     outputMeter->onGainChanged = [this] (float dB)
                                     {
                                         audioRouter.setGain (OutputControlsTabContent::decibelsToGain (dB));
                                         appConfig.dirty = true;
                                     };
                                     publishLevelTargets();
                                     return std::unique_ptr<TabContent> (std::move (content)); });

    tabRegistry.registerTabType ("deviceSettings", "Audio I/O", []
                                 { return std::make_unique<DeviceSettingsTabContent>(); });

    tabRegistry.registerTabType ("oscSettings", "OSC", [this]
                                 { return makeOSCSettingsTab(); });

    oscController->onStatusChanged = [this] (bool listening, const juce::String& text)
    {
        if (oscSettingsTab != nullptr)
        {
            oscSettingsTab->setBoundPort (oscController->getListeningPort());
            oscSettingsTab->setStatus (listening, text);
        }
    };

    auto left = std::make_unique<PanelContainer> (PanelLocation::Left, tabRegistry, false);
    left->setTitle ("Tracks");
    left->addTab ("tracks", "Tracks");
    tabFrameworkManager.registerPanel (PanelLocation::Left, std::move (left));

    auto right = std::make_unique<PanelContainer> (PanelLocation::Right, tabRegistry, false);
    right->setTitle ("Output");
    right->addTab ("outputControls", "Output");
    tabFrameworkManager.registerPanel (PanelLocation::Right, std::move (right));

    auto bottom = std::make_unique<PanelContainer> (PanelLocation::Bottom, tabRegistry, true);
    bottom->addTab ("deviceSettings", "Audio I/O");
    bottom->addTab ("oscSettings", "OSC");
    auto* bottomPanel = bottom.get();
    tabFrameworkManager.registerPanel (PanelLocation::Bottom, std::move (bottom));

    if (auto* deviceTab = dynamic_cast<DeviceSettingsTabContent*> (bottomPanel->getActiveTabContent()))
    {
        deviceTab->setComboBoxes (&inputDeviceSelector, &outputDeviceSelector, &outputPairSelector);
        deviceTab->onTestToneClicked = [this, deviceTab]
        { handleTestToneClicked (*deviceTab); };
    }

    tabFrameworkManager.setPanelSize (PanelLocation::Left, appConfig.leftPanelSize);
    tabFrameworkManager.setPanelSize (PanelLocation::Right, appConfig.rightPanelSize);
    tabFrameworkManager.setPanelSize (PanelLocation::Bottom, appConfig.bottomPanelSize);

    tabFrameworkManager.setPanelVisible (PanelLocation::Left, appConfig.leftPanelVisible);
    tabFrameworkManager.setPanelVisible (PanelLocation::Right, appConfig.rightPanelVisible);
    tabFrameworkManager.setPanelVisible (PanelLocation::Bottom, appConfig.bottomPanelVisible);
    header.setLeftPanelVisible (appConfig.leftPanelVisible);
    header.setRightPanelVisible (appConfig.rightPanelVisible);
    header.setBottomPanelVisible (appConfig.bottomPanelVisible);

    tabFrameworkManager.onLayoutChanged = [this]
    { resized(); };

    for (const auto location : { PanelLocation::Left, PanelLocation::Right, PanelLocation::Top, PanelLocation::Bottom })
        if (auto* panel = tabFrameworkManager.getPanel (location))
            addChildComponent (panel);

    resized();
}

int& MainComponent::sizeInSession (PanelLocation location)
{
    return location == PanelLocation::Left ? appConfig.leftPanelSize
                                           : (location == PanelLocation::Right ? appConfig.rightPanelSize : appConfig.bottomPanelSize);
}

void MainComponent::restoreSession()
{
    appConfig.readFrom (AppConfig::getDefaultConfigFile());

    restoreDevice (inputDeviceSelector, appConfig.selectedInputDevice, "Input");
    restoreDevice (outputDeviceSelector, appConfig.selectedOutputDevice, "Output");
}

void MainComponent::restoreDevice (juce::ComboBox& selector, const juce::String& name, const juce::String& side)
{
    // Without a saved name (the first run) the first real device the list chose stays.
    if (name.isEmpty())
        return;

    for (int i = 0; i < selector.getNumItems(); ++i)
    {
        if (selector.getItemText (i) == name)
        {
            selector.setSelectedItemIndex (i, juce::dontSendNotification);
            juce::Logger::writeToLog ("Restored " + side.toLowerCase() + " device: " + name);
            return;
        }
    }

    selector.setSelectedItemIndex (0, juce::dontSendNotification);
    juce::Logger::writeToLog (side + " device not available: " + name + " - falling back to No Device");
}

void MainComponent::restoreOutputPairOnceListed()
{
    // The pair list is filled by the output device's bring-up and refilled by the
    // selectors' posted notifications; the saved pair is applied after them.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<MainComponent> (this), pair = appConfig.selectedOutputPair]
                                     {
                                         if (safeThis == nullptr)
                                             return;

                                         auto& selector = safeThis->outputPairSelector;

                                         if (pair >= 0 && pair < selector.getNumItems())
                                         {
                                             selector.setSelectedItemIndex (pair, juce::sendNotificationSync);
                                             juce::Logger::writeToLog ("Restored output pair: " + juce::String (pair));
                                         } });
}

void MainComponent::applyRestoredGain()
{
    if (outputMeter == nullptr)
        return;

    auto gain = appConfig.outputGain;

    if (std::isnan (gain))
    {
        juce::Logger::writeToLog ("Output gain is not a number - using 1.0");
        gain = 1.0f;
    }

    const auto limited = juce::jlimit (0.0f, 10.0f, gain);

    if (limited != gain)
        juce::Logger::writeToLog ("Output gain out of range: " + juce::String ((double) gain) + ", clamped to: " + juce::String ((double) limited));

    const auto dB = limited > 0.0f ? juce::jmax (-60.0f, 20.0f * std::log10 (limited)) : -60.0f;
    outputMeter->setGainDb (dB);
    audioRouter.setGain (limited);
    juce::Logger::writeToLog ("Restored output gain: " + juce::String ((double) dB) + " dB");
}

void MainComponent::saveConfig()
{
    if (tracksTab != nullptr)
        tracksTab->commitPendingEdit();

    if (! appConfig.dirty)
        return;

    appConfig.selectedInputDevice = inputDeviceSelector.getText();
    appConfig.selectedOutputDevice = outputDeviceSelector.getText();
    appConfig.selectedOutputPair = currentOutputPair.load();
    // The gain being heard: the fader shows at most +12 dB and not every path moves it.
    appConfig.outputGain = audioRouter.getGain();
    appConfig.leftPanelVisible = tabFrameworkManager.isPanelVisible (PanelLocation::Left);
    appConfig.rightPanelVisible = tabFrameworkManager.isPanelVisible (PanelLocation::Right);
    appConfig.bottomPanelVisible = tabFrameworkManager.isPanelVisible (PanelLocation::Bottom);

    for (const auto location : { PanelLocation::Left, PanelLocation::Right, PanelLocation::Bottom })
        sizeInSession (location) = tabFrameworkManager.getPanelSize (location);

    const auto file = AppConfig::getDefaultConfigFile();

    if (appConfig.writeTo (file))
    {
        appConfig.dirty = false;
        juce::Logger::writeToLog ("Configuration saved to: " + file.getFullPathName());
        return;
    }

    juce::Logger::writeToLog ("Failed to save configuration");
}

void MainComponent::createOSCController()
{
    oscController = std::make_unique<OSCController> (audioRouter, channelStripManager, deviceCoordinator);

    oscController->onChannelRenamed = [this] (int index, const juce::String& name)
    {
        if (tracksTab != nullptr)
            tracksTab->setChannelName (index, name);

        if (index == channelStripManager.getSelectedIndex())
            updateInputChannelLabel();
    };

    oscController->onOutputPairChosen = [this] (int pair)
    {
        if (pair < outputPairSelector.getNumItems())
        {
            outputPairSelector.setSelectedItemIndex (pair, juce::sendNotificationSync);
            return;
        }

        // A pair the list does not offer: routed and remembered, with no item shown.
        outputPairSelector.setSelectedId (0, juce::dontSendNotification);
        currentOutputPair.store (pair);
        updateFooter();
    };

    oscController->onGainSet = [this] (float gain)
    {
        if (outputMeter != nullptr)
            outputMeter->setGainDb (gain > 0.0f ? 20.0f * std::log10 (gain) : -60.0f);
    };

    oscController->applySettings (sessionOSCSettings (appConfig.oscEnabled));
}

OSCSettings MainComponent::sessionOSCSettings (bool enabled) const
{
    OSCSettings settings;
    settings.enabled = enabled;
    settings.listenPort = appConfig.oscListenPort;
    settings.feedbackIP = appConfig.oscFeedbackIP;
    settings.feedbackPort = appConfig.oscFeedbackPort;
    return settings;
}

std::unique_ptr<TabContent> MainComponent::makeOSCSettingsTab()
{
    auto tab = std::make_unique<OSCSettingsTabContent>();
    oscSettingsTab = tab.get();
    tab->setSettings (appConfig.oscEnabled, appConfig.oscListenPort, appConfig.oscFeedbackIP, appConfig.oscFeedbackPort);
    tab->setLocalAddress (OSCSettingsTabContent::findLocalAddress());

    if (oscController != nullptr)
    {
        const auto listening = oscController->isListening();
        tab->setBoundPort (oscController->getListeningPort());
        tab->setStatus (listening, listening ? "Listening on port " + juce::String (oscController->getListeningPort()) : "Disabled");
    }

    const auto currentSettings = [this] (bool enabled)
    { return sessionOSCSettings (enabled); };

    tab->onEnabledChanged = [this, currentSettings] (bool enabled)
    {
        appConfig.oscEnabled = enabled;
        appConfig.dirty = true;

        if (oscController != nullptr)
            oscController->applySettings (currentSettings (enabled));
    };

    tab->onListenPortChanged = [this, currentSettings] (int port)
    {
        appConfig.oscListenPort = port;
        appConfig.dirty = true;

        if (oscController != nullptr && appConfig.oscEnabled)
            oscController->applySettings (currentSettings (true));
    };

    tab->onFeedbackTargetChanged = [this] (const juce::String& ip, int port)
    {
        appConfig.oscFeedbackIP = ip;
        appConfig.oscFeedbackPort = port;
        appConfig.dirty = true;

        if (oscController != nullptr)
            oscController->setFeedbackTarget (ip, port);
    };

    return tab;
}

void MainComponent::handleTestToneClicked (DeviceSettingsTabContent& deviceTab)
{
    const auto playing = audioRouter.toggleTestTone();
    const auto text = playing ? "Stop Test" : "Test Output";
    auto& button = deviceTab.getTestToneButton();

    if (button.getButtonText() != text)
        button.setButtonText (text);
}

void MainComponent::handleTrackRenamed (int index, const juce::String& name)
{
    if (auto* strip = channelStripManager.getStrip (index))
        strip->setName (name);

    if (index == channelStripManager.getSelectedIndex())
        updateInputChannelLabel();
}

void MainComponent::publishLevelTargets (bool withStrips, bool withTrackRows)
{
    LevelTargets targets;

    if (withStrips)
        for (int i = 0; i < channelStripManager.getNumStrips(); ++i)
            targets.addStrip (channelStripManager.getStrip (i)->getLevelWord());

    if (withTrackRows && tracksTab != nullptr)
    {
        for (int i = 0; i < tracksTab->getNumItems(); ++i)
            targets.addTrackItem (tracksTab->getItem (i)->getMeter().getLevelWord());

        targets.tracksActive = &tracksTab->getActiveFlag();
    }

    if (outputMeter != nullptr)
        targets.output = &outputMeter->getLevelWord();

    levelTargets.publish (targets);
}

//==============================================================================
juce::String MainComponent::makeInputChannelLabel (int channelIndex, const juce::StringArray& deviceInputNames)
{
    if (channelIndex < 0)
        return "No Input Selected";

    auto name = deviceInputNames[channelIndex];

    if (name.isEmpty())
        name = "Channel " + juce::String (channelIndex + 1);

    return "Input " + juce::String (channelIndex + 1) + ": " + name;
}

void MainComponent::updateInputChannelLabel()
{
    const auto* strip = channelStripManager.getStrip (channelStripManager.getSelectedIndex());
    auto* device = deviceManager.getCurrentAudioDevice();
    const auto text = makeInputChannelLabel (strip != nullptr ? strip->getChannelIndex() : -1,
                                             device != nullptr ? device->getInputChannelNames() : juce::StringArray());

    header.getTrackNavigation().getChannelLabel().setText (text, juce::dontSendNotification);
}

void MainComponent::updateFooter()
{
    footer.setInputDevice (inputDeviceSelector.getText());
    footer.setOutputDevice (outputDeviceSelector.getText(), outputPairSelector.getText());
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
