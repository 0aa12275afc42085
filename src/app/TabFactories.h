#pragma once

#include "app/DeviceSelectors.h"
#include "audio/AudioRouter.h"
#include "audio/MonitorSection.h"
#include "audio/MonitorSwitches.h"
#include "audio/OutputGain.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "channels/IntegratedOutputMeter.h"
#include "config/SessionKeeper.h"
#include "remote/osc/OSCController.h"
#include "ui/OSCSettingsTabContent.h"
#include "ui/OutputControlsTabContent.h"
#include "ui/TabContent.h"
#include "ui/TracksTabContent.h"

#include <functional>
#include <memory>

/** Builds the Tracks, Output and OSC tabs wired to the channels, the monitor, the
    remote control and the session, and wires the Audio I/O tab. [message thread]
*/
class TabFactories final
{
public:
    struct Parts
    {
        ChannelModel& channels;
        ClipIndicators& clips;
        MonitorSwitches& switches;
        OutputGain& gain;
        MonitorSection& section;
        /** The output pairs the device offers, by name. */
        std::function<juce::StringArray()> pairNames;
        std::function<void (bool withStrips, bool withTrackRows)> publishLevelTargets;
    };

    /** The tab is known to the owner before it fills, so its rows' meters are published. */
    static std::unique_ptr<TabContent> makeTracksTab (const Parts& parts, juce::Component::SafePointer<TracksTabContent>& tab);
    static std::unique_ptr<TabContent> makeOutputTab (const Parts& parts, juce::Component::SafePointer<OutputControlsTabContent>& tab, IntegratedOutputMeter*& meter);
    /** The OSC tab: the session's settings, the controller's status, and its edits to the session. */
    static std::unique_ptr<TabContent> makeOSCTab (SessionKeeper& session, const std::unique_ptr<OSCController>& osc, juce::Component::SafePointer<OSCSettingsTabContent>& tab);
    /** The Audio I/O tab, when it is the one shown, gets the device lists and the test tone. */
    static void connectDeviceTab (TabContent* shown, DeviceSelectors& selectors, AudioRouter& router);

private:
    TabFactories() = delete;
};
