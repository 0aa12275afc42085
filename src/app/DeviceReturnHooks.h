#pragma once

#include "app/DeviceSelectors.h"
#include "audio/AudioBlockProcessor.h"
#include "audio/AudioDeviceCoordinator.h"
#include "channels/ChannelModel.h"
#include "remote/osc/OSCController.h"
#include "ui/FooterComponent.h"

#include <memory>

/** Connects a lost device's loss and return to the channel model and the remote:
    the selection is cleared on loss; on return the pair, the selection and the
    state feedback come back; the footer says while a returned device does not
    start. [message thread]
*/
class DeviceReturnHooks final
{
public:
    /** The controller is looked up when the device returns: it may start later. */
    static void connect (AudioDeviceCoordinator& devices,
                         ChannelModel& channels,
                         DeviceSelectors& selectors,
                         const std::unique_ptr<OSCController>& osc,
                         const std::atomic<int>& routedPair,
                         const AudioBlockProcessor& processor,
                         FooterComponent& footer);

private:
    DeviceReturnHooks() = delete;

    static void restore (const DeviceReturn::Awaited& back, ChannelModel&, DeviceSelectors&, OSCController*, int routedPair);
};
