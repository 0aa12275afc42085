#pragma once

#include "audio/MonitorSwitches.h"
#include "channels/ClipIndicators.h"
#include "remote/osc/OSCController.h"

/** Connects the remote control's dim, mute and clip hooks to their owners: the
    monitor switches and the clip indicators. */
class RemoteMonitorHooks final
{
public:
    static void connect (OSCController& osc, MonitorSwitches& switches, ClipIndicators& clips);

private:
    RemoteMonitorHooks() = delete;
};
