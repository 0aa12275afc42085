#pragma once

#include "audio/AudioBlockProcessor.h"
#include "audio/AudioDeviceCoordinator.h"
#include "audio/AudioRouter.h"
#include "audio/LevelTargetExchange.h"
#include "channels/ChannelStripManager.h"
#include "channels/IntegratedOutputMeter.h"
#include "channels/TracksTabContent.h"
#include "config/AppConfig.h"
#include "config/ConfigurationManager.h"
#include "diagnostics/BugReportModal.h"
#include "osc/OSCController.h"
#include "osc/OSCSettingsTabContent.h"
#include "ui/AboutModal.h"
#include "ui/AudioCorvaneLookAndFeel.h"
#include "ui/FooterComponent.h"
#include "ui/HeaderComponent.h"
#include "ui/TabFrameworkManager.h"
#include "ui/TabRegistry.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class DeviceSettingsTabContent;

/** The window's content and the root of ownership: it hosts the audio callback
    and wires every other object through their hooks.
*/
class MainComponent final : public juce::AudioAppComponent
    , public juce::MenuBarModel
    , public juce::KeyListener
{
public:
    MainComponent();
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** [message thread] */
    void prepareToPlay (int samplesPerBlockExpected, double newSampleRate) override;

    //==============================================================================
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemId, int topLevelMenuIndex) override;

    /** The shortcuts; the window forwards keys nothing else took, so they work also
        when no child has the keyboard focus. */
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    void showClearAllNamesConfirmation();

    /** A recent file that vanished after the menu was built: said, and dropped from the list. */
    void forgetMissingRecentFile (const juce::File& file);
    ConfigurationManager& getConfigurationManager() noexcept { return configurationManager; }
    /** Loads a configuration as File > Open does with the file chosen. */
    void openConfigurationFile (const juce::File& file);
    static juce::File getDocumentationFile();
    /** [audio thread] */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;
    void releaseResources() override {}

    void updateFooter();
    void updateInputChannelLabel();

    /** Writes the session state when it changed. */
    void saveConfig();

    /** The selected-input label: the device's own name of the channel, not the track name. */
    static juce::String makeInputChannelLabel (int channelIndex, const juce::StringArray& deviceInputNames);

    //==============================================================================
    // Read access for tests and for the user's view of the window.
    HeaderComponent& getHeader() noexcept { return header; }
    FooterComponent& getFooter() noexcept { return footer; }
    AboutModal& getAboutModal() noexcept { return aboutModal; }
    ChannelStripManager& getChannelStripManager() noexcept { return channelStripManager; }
    TabFrameworkManager& getTabFrameworkManager() noexcept { return tabFrameworkManager; }
    AudioRouter& getAudioRouter() noexcept { return audioRouter; }
    TracksTabContent* getTracksTab() const noexcept { return tracksTab.getComponent(); }
    IntegratedOutputMeter* getOutputMeter() const noexcept { return outputMeter; }
    juce::Viewport& getChannelViewport() noexcept { return channelViewport; }
    int getCurrentOutputPair() const noexcept { return currentOutputPair.load(); }
    OSCController* getOSCController() const noexcept { return oscController.get(); }
    OSCSettingsTabContent* getOSCSettingsTab() const noexcept { return oscSettingsTab.getComponent(); }
    AppConfig& getAppConfig() noexcept { return appConfig; }

    /** Shows an overlay over the whole window. */
    void showOverlay (ModalBase& overlay);

    /** Writes a fresh bug report and shows the overlay, after a crash in its own mode. */
    void showBugReportModal (bool afterCrash, const juce::String& crashLogPath);
    BugReportModal& getBugReportModal() noexcept { return bugReportModal; }
    juce::String getAppStateText();

private:
    void installErrorAlert();
    void installDeviceHooks();
    void installChannelStripHooks();
    void installHeaderHooks();
    void createOSCController();
    OSCSettings sessionOSCSettings (bool enabled) const;
    void restoreSession();
    void restoreDevice (juce::ComboBox& selector, const juce::String& name, const juce::String& side);
    void restoreOutputPairOnceListed();
    void applyRestoredGain();
    void checkForPreviousCrash();
    void installConfigurationHooks();
    void gatherConfiguration (ConfigFile& config);
    void applyConfiguration (const ConfigFile& config);
    void openRecentFile (int position);
    void clearRecentFiles();
    void togglePanelByKeyboard (PanelLocation location, void (HeaderComponent::*showOnHeader) (bool));
    int& sizeInSession (PanelLocation location);
    std::unique_ptr<TabContent> makeOSCSettingsTab();
    void setupTabFramework();
    void togglePanel (PanelLocation location, void (HeaderComponent::*showOnHeader) (bool));
    void handleTestToneClicked (DeviceSettingsTabContent& deviceTab);
    void handleTrackRenamed (int index, const juce::String& name);
    void layOutStrips (juce::Rectangle<int> centre);

    /** Hands the audio callback the level words of the meters that exist and stay. */
    void publishLevelTargets (bool withStrips = true, bool withTrackRows = true);

    //==============================================================================
    /** First, so that it outlives every meter whose level word it hands over. */
    LevelTargetExchange levelTargets;

    HeaderComponent header;
    FooterComponent footer;
    AboutModal aboutModal;
    BugReportModal bugReportModal;
    juce::ComboBox inputDeviceSelector;
    juce::ComboBox outputDeviceSelector;
    juce::ComboBox outputPairSelector;
    juce::Viewport channelViewport;
    juce::Component channelStripContainer;
    IntegratedOutputMeter* outputMeter = nullptr;
    juce::Component::SafePointer<TracksTabContent> tracksTab;
    AudioDeviceCoordinator deviceCoordinator { deviceManager, &inputDeviceSelector, &outputDeviceSelector, &outputPairSelector };
    ChannelStripManager channelStripManager { deviceManager, channelStripContainer, &appConfig };
    ConfigurationManager configurationManager { &appConfig };
    TabFrameworkManager tabFrameworkManager;
    TabRegistry tabRegistry;
    AudioRouter audioRouter;
    std::unique_ptr<OSCController> oscController;
    juce::Component::SafePointer<OSCSettingsTabContent> oscSettingsTab;
    std::atomic<int> currentOutputPair { 0 };
    bool channelStripsCreated = false;
    AppConfig appConfig;
    juce::File previousCrashLog;
    std::unique_ptr<juce::FileLogger> fileLogger;
    std::unique_ptr<AudioCorvaneLookAndFeel> lookAndFeel;

    AudioBlockProcessor::ChannelMapExchange channelMaps;
    AudioBlockProcessor blockProcessor { audioRouter, currentOutputPair, levelTargets, channelMaps };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
