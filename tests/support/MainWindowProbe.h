#pragma once

#include "app/MainComponent.h"
#include "look/DefaultLookAndFeel.h"
#include "support/FakeAudioDevices.h"
#include "ui/OutputControlsTabContent.h"

#include <memory>

/** The real window content, built as the application builds it, for tests that
    check its wiring. Without devices it uses the framework's own device types (none
    on a test machine: the lists hold only "(No Device)"); with devices, a device
    manager of fake devices whose first one opens, so that strips exist. */
struct MainWindowProbe
{
    MainWindowProbe();
    explicit MainWindowProbe (std::vector<FakeDeviceInfo> devices);
    ~MainWindowProbe();

    MainComponent& operator*() noexcept { return *main; }
    MainComponent* operator->() noexcept { return main.get(); }

    HeaderComponent& header() noexcept { return main->header; }
    FooterComponent& footer() noexcept { return main->footer; }
    AboutModal& about() noexcept { return main->aboutModal; }
    BugReportModal& bugReport() noexcept { return main->bugReportModal; }
    ChannelStripManager& strips() noexcept { return main->channelStripManager; }
    MeterBridge& bridge() noexcept { return main->meterBridge; }
    ChannelViews& inputs() noexcept { return main->channelViews; }
    ChannelModel& channels() noexcept { return main->channels; }
    MonitorSection& monitorSection() noexcept { return main->monitorSection; }
    TabFrameworkManager& panels() noexcept { return main->tabFrameworkManager; }
    AudioRouter& router() noexcept { return main->audioRouter; }
    TracksTabContent* tracks() const noexcept { return main->tracksTab.getComponent(); }
    IntegratedOutputMeter* outputMeter() const noexcept { return main->outputMeter; }
    OutputControlsTabContent* outputTab() const noexcept { return main->outputTab.getComponent(); }
    ClipIndicators& clips() noexcept { return main->clipIndicators; }
    juce::Viewport& stripViewport() noexcept { return main->channelViewport; }
    OSCController& osc() noexcept { return *main->oscController; }
    WebRemote& web() noexcept { return *main->webRemote; }
    RemoteCommands& remote() noexcept { return main->remote; }
    OSCSettingsTabContent* oscTab() const noexcept { return main->oscSettingsTab.getComponent(); }
    DeviceSelectors& selectors() noexcept { return main->selectors; }
    AppConfig& config() noexcept { return main->appConfig; }
    SessionKeeper& session() noexcept { return main->session; }
    NoDeviceNotice& noDeviceNotice() noexcept { return main->noDeviceNotice; }
    AudioDeviceCoordinator& devices() noexcept { return main->deviceCoordinator; }
    juce::String label() { return main->header.getTrackNavigation().getChannelLabel().getText(); }
    /** The session file as a quit leaves it. */
    std::unique_ptr<juce::XmlElement> saved();

    /** As the application object has it before it builds the window. */
    DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<FakeDeviceManager> fakeDevices;
    std::unique_ptr<MainComponent> main;
};
