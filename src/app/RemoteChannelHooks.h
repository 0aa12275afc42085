#pragma once

#include "channels/ChannelModel.h"
#include "remote/osc/OSCController.h"

/** Connects the remote control's channel hooks (select, step, rename, count, the
    selected one) to the channel model, the one writer of both. */
class RemoteChannelHooks final
{
public:
    static void connect (OSCController& osc, ChannelModel& channels);

    /** After the track names were replaced at once (a configuration loaded, or all
        cleared): the state feedback of each name that was or is now set. */
    static void reportNames (OSCController* osc,
                             const ChannelModel& channels,
                             const std::map<int, juce::String>& before,
                             const std::map<int, juce::String>& after);

private:
    RemoteChannelHooks() = delete;
};
