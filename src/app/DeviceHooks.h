#pragma once

#include "app/DeviceSelectors.h"
#include "audio/AudioDeviceCoordinator.h"
#include "audio/AudioRouter.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "remote/osc/OSCController.h"

#include <atomic>
#include <functional>

/** Connects the device lists to the coordinator, and the coordinator's changes to
    the channels, their clip indicators, the routed pair and what shows the devices.
    [message thread]
*/
class DeviceHooks final
{
public:
    struct Parts
    {
        juce::AudioDeviceManager& deviceManager;
        ChannelModel& channels;
        ClipIndicators& clips;
        AudioRouter& router;
        std::atomic<int>& routedPair;
        /** Looked up when needed: it comes later. */
        const std::unique_ptr<OSCController>& osc;
        std::function<void()> layOut;
        std::function<void()> showDevices;
    };

    static void connect (DeviceSelectors& selectors, AudioDeviceCoordinator& devices, Parts parts);

private:
    DeviceHooks() = delete;

    /** False when there is no pair to route. */
    static bool followOutputPair (DeviceSelectors& selectors, AudioRouter& router, std::atomic<int>& routedPair);
};
