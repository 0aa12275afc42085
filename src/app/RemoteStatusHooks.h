#pragma once

#include "app/ChannelViews.h"
#include "channels/IntegratedOutputMeter.h"
#include "remote/osc/OSCController.h"
#include "ui/OSCSettingsTabContent.h"

/** Connects what the remote control reports about itself to the OSC tab (listening
    status, subscriber counts, advertisement), and gives its meter frames the levels
    the window's meters show. [message thread]
*/
class RemoteStatusHooks final
{
public:
    /** The tab and the output meter may come and go: they are read at each call. */
    static void connect (OSCController& osc,
                         RemoteCommands& remote,
                         juce::Component::SafePointer<OSCSettingsTabContent>& tab,
                         const ChannelViews& inputs,
                         IntegratedOutputMeter*& outputMeter);

private:
    RemoteStatusHooks() = delete;
};
