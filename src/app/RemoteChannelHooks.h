#pragma once

#include "channels/ChannelModel.h"
#include "osc/OSCController.h"

/** Connects the remote control's channel hooks (select, step, rename, count, the
    selected one) to the channel model, the one writer of both. */
class RemoteChannelHooks final
{
public:
    static void connect (OSCController& osc, ChannelModel& channels);

private:
    RemoteChannelHooks() = delete;
};
