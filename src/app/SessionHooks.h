#pragma once

#include "app/ChannelViews.h"
#include "app/DeviceSelectors.h"
#include "audio/AudioDeviceCoordinator.h"
#include "audio/AudioRouter.h"
#include "audio/MonitorSection.h"
#include "audio/MonitorSwitches.h"
#include "audio/OutputGain.h"
#include "channels/ChannelModel.h"
#include "channels/IntegratedOutputMeter.h"
#include "config/ConfigurationManager.h"
#include "config/SessionKeeper.h"
#include "remote/osc/OSCController.h"
#include "ui/OSCSettingsTabContent.h"
#include "ui/TabFrameworkManager.h"
#include "ui/TracksTabContent.h"

#include <atomic>
#include <memory>

/** Connects the session keeper and the configuration files to the live state they
    capture and the parts a loaded set-up is applied to. [message thread]
*/
class SessionHooks final
{
public:
    /** What the session reads and writes, as the main component owns it; the views
        and the controller are looked up when needed: they may come later. */
    struct Parts
    {
        const juce::Component& window;
        AudioDeviceCoordinator& devices;
        DeviceSelectors& selectors;
        ChannelModel& channels;
        AudioRouter& router;
        MonitorSwitches& switches;
        OutputGain& gain;
        MonitorSection& section;
        const TabFrameworkManager& panels;
        const ChannelViews& inputs;
        const std::atomic<int>& routedPair;
        IntegratedOutputMeter* const& outputMeter;
        const juce::Component::SafePointer<TracksTabContent>& tracksTab;
        const juce::Component::SafePointer<OSCSettingsTabContent>& oscTab;
        const std::unique_ptr<OSCController>& osc;
    };

    static void connect (SessionKeeper& session, ConfigurationManager& configurations, Parts parts);

private:
    SessionHooks() = delete;
};
