#pragma once

#include "app/ChannelViews.h"
#include "app/CommandTable.h"
#include "app/DeviceSelectors.h"
#include "app/TabFactories.h"
#include "app/WindowPlacement.h"
#include "audio/AudioBlockProcessor.h"
#include "audio/AudioDeviceCoordinator.h"
#include "audio/AudioRouter.h"
#include "audio/LevelTargetExchange.h"
#include "audio/MonitorSection.h"
#include "audio/MonitorSwitches.h"
#include "audio/OutputGain.h"
#include "audio/OutputPair.h"
#include "channels/ChannelModel.h"
#include "channels/ChannelStripManager.h"
#include "channels/ClipIndicators.h"
#include "channels/IntegratedOutputMeter.h"
#include "channels/MeterBridge.h"
#include "config/AppConfig.h"
#include "config/ConfigurationManager.h"
#include "config/SessionKeeper.h"
#include "diagnostics/BugReportWriter.h"
#include "diagnostics/DebugLog.h"
#include "remote/RemoteCommands.h"
#include "remote/osc/OSCController.h"
#include "remote/web/WebRemote.h"
#include "ui/AboutModal.h"
#include "ui/BugReportModal.h"
#include "ui/FooterComponent.h"
#include "ui/HeaderComponent.h"
#include "ui/HoverTooltips.h"
#include "ui/NoDeviceNotice.h"
#include "ui/OSCSettingsTabContent.h"
#include "ui/TabFrameworkManager.h"
#include "ui/TabRegistry.h"
#include "ui/TracksTabContent.h"
#include "ui/WebRemoteTabContent.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class DeviceSettingsTabContent;
class OutputControlsTabContent;

/** The window's content and the root of ownership: it keeps the construction and
    destruction order, wires every other object through their hooks, lays out the
    window and hosts the audio callback.
*/
class MainComponent final : public juce::AudioAppComponent
    , public juce::MenuBarModel
    , public juce::KeyListener
{
public:
    MainComponent();
    /** With a device manager of the caller's, which must outlive the component. */
    explicit MainComponent (juce::AudioDeviceManager& devicesToUse);
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** [message thread] */
    void prepareToPlay (int samplesPerBlockExpected, double newSampleRate) override;

    /** Loads a configuration as File > Open does with the file chosen; returns why it
        was not loaded, or nothing once it was applied. */
    juce::String openConfigurationFile (const juce::File& file) { return configurationManager.loadConfigurationFromFile (file); }
    /** For a studio session manager's hooks (ManagedSessionHooks). */
    SessionKeeper& getSessionKeeper() noexcept { return session; }
    CommandTable& getCommands() noexcept { return commands; }
    FooterComponent& getFooter() noexcept { return footer; }
    /** Where the window was at the end of the last session; empty on a first start. */
    juce::Rectangle<int> getSavedWindowBounds() const { return WindowPlacement::getSaved (appConfig); }
    /** [audio thread] */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;
    void releaseResources() override {}

    //==============================================================================
    juce::StringArray getMenuBarNames() override { return commands.getMenuNames(); }
    juce::PopupMenu getMenuForIndex (int index, const juce::String&) override { return commands.buildMenu (getMenuBarNames()[index]); }
    void menuItemSelected (int menuItemId, int) override { commands.perform (menuItemId); }

    /** The shortcuts; the window forwards keys nothing else took, so they work also
        when no child has the keyboard focus. */
    bool keyPressed (const juce::KeyPress& key) override { return commands.performKey (key); }
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return commands.performKey (key); }

private:
    friend struct MainWindowProbe;

    void start();
    void installDeviceHooks();
    void installChannelHooks();
    void installHeaderHooks();
    void installSessionHooks();
    void installRemoteHooks();
    void installOSCHooks();
    void installCommands();
    void installMonitorHooks();
    void setupTabFramework();
    TabFactories::Parts tabParts();

    void togglePanel (PanelLocation location);
    void checkForPreviousCrash();
    void showOverlay (ModalBase& overlay);
    void closeOverlay (ModalBase& overlay);
    void showBugReportModal (bool afterCrash, const juce::String& crashLogPath);
    void updateFooter();
    void updateInputChannelLabel();
    void layOutInputs (juce::Rectangle<int> centre);

    /** Hands the audio callback the level words of the meters that exist and stay. */
    void publishLevelTargets (bool withStrips = true, bool withTrackRows = true);

    //==============================================================================
    /** First, so that it outlives every meter whose level word it hands over. */
    LevelTargetExchange levelTargets;
    AppConfig appConfig;
    SessionKeeper session { appConfig };
    ChannelModel channels { appConfig.setup };

    HeaderComponent header;
    FooterComponent footer;
    AboutModal aboutModal;
    BugReportModal bugReportModal;
    DeviceSelectors selectors;
    juce::Viewport channelViewport;
    juce::Component channelStripContainer;
    NoDeviceNotice noDeviceNotice;
    IntegratedOutputMeter* outputMeter = nullptr;
    juce::Component::SafePointer<TracksTabContent> tracksTab;
    AudioDeviceCoordinator deviceCoordinator { deviceManager, &selectors.input, &selectors.output, &selectors.pair };
    ChannelStripManager channelStripManager { channelStripContainer };
    MeterBridge meterBridge;
    ChannelViews channelViews { channelStripManager, channelStripContainer, meterBridge, channelViewport };
    ConfigurationManager configurationManager { &appConfig };
    TabFrameworkManager tabFrameworkManager;
    TabRegistry tabRegistry;
    AudioRouter audioRouter;
    std::atomic<int> currentOutputPair { 0 };
    /** The owners of what remote clients may change, each the one writer of its value. */
    MonitorSwitches monitorSwitches { audioRouter };
    OutputGain outputGain { audioRouter };
    OutputPair outputPair { audioRouter, currentOutputPair };
    MonitorSection monitorSection { audioRouter };
    /** Before the transports that register with it. */
    RemoteCommands remote;
    std::unique_ptr<OSCController> oscController;
    std::unique_ptr<WebRemote> webRemote;
    /** After the views and the remote control it reports to, so it stops first. */
    ClipIndicators clipIndicators { audioRouter.clipFlags };
    juce::Component::SafePointer<OutputControlsTabContent> outputTab;
    juce::Component::SafePointer<OSCSettingsTabContent> oscSettingsTab;
    juce::Component::SafePointer<WebRemoteTabContent> webRemoteTab;
    bool channelStripsCreated = false;
    juce::File previousCrashLog;
    std::unique_ptr<DebugLog> debugLog;
    CommandTable commands;
    /** The names of meters too narrow for them, and every other tooltip. */
    HoverTooltips tooltips { *this };

    AudioBlockProcessor::ChannelMapExchange channelMaps;
    AudioBlockProcessor blockProcessor { audioRouter, currentOutputPair, levelTargets, channelMaps };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
