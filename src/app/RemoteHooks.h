#pragma once

#include "audio/MonitorSwitches.h"
#include "audio/OutputGain.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "remote/RemoteCommands.h"

/** Connects the remote commands to the owners that need no window: the channel
    model (selection, steps, names), the monitor switches, the clip indicators and
    the gain. The pair and the devices are connected where their selectors live. */
class RemoteHooks final
{
public:
    static void connect (RemoteCommands& remote, ChannelModel& channels, MonitorSwitches& switches, ClipIndicators& clips, OutputGain& gain);

private:
    RemoteHooks() = delete;
};
