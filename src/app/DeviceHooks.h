#pragma once

#include "app/DeviceSelectors.h"
#include "audio/AudioDeviceCoordinator.h"
#include "audio/AudioRouter.h"
#include "audio/OutputPair.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "remote/RemoteCommands.h"
#include "ui/NoDeviceNotice.h"

#include <atomic>
#include <functional>

/** Connects the device lists to the coordinator, and the coordinator's changes to
    the channels, their clip indicators, the routed pair, the no-device notice and what shows the devices.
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
        OutputPair& pair;
        RemoteCommands& remote;
        std::function<void()> layOut;
        std::function<void()> showDevices;
        NoDeviceNotice& noDeviceNotice;
    };

    static void connect (DeviceSelectors& selectors, AudioDeviceCoordinator& devices, Parts parts);

private:
    DeviceHooks() = delete;

    /** The notice says that no device is open: shown only while neither side is. */
    static void showNoDeviceNotice (const Parts& parts);
};
