#pragma once

#include "app/DeviceSelectors.h"
#include "audio/AudioBlockProcessor.h"
#include "audio/AudioDeviceCoordinator.h"
#include "audio/OutputPair.h"
#include "channels/ChannelModel.h"
#include "remote/RemoteCommands.h"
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
    static void connect (AudioDeviceCoordinator& devices,
                         ChannelModel& channels,
                         DeviceSelectors& selectors,
                         RemoteCommands& remote,
                         OutputPair& pair,
                         const AudioBlockProcessor& processor,
                         FooterComponent& footer);

private:
    DeviceReturnHooks() = delete;

    static void restore (const DeviceReturn::Awaited& back, ChannelModel&, DeviceSelectors&, RemoteCommands&, OutputPair&);
};
