#pragma once

#include "audio/MonitorSection.h"
#include "audio/MonitorSwitches.h"
#include "audio/OutputGain.h"
#include "audio/OutputPair.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "remote/RemoteCommands.h"
#include "remote/osc/OSCController.h"

#include <atomic>
#include <vector>

/** The OSC transport and the shared commands with no component around them: the
    owners the window has (a channel model of eight inputs, the monitor switches,
    the clip indicators, the gain, the pair, the monitor section and the links), each reporting its changes as the
    window's hooks do, and the devices "Eight" and "Other". */
struct ControllerRig
{
    ControllerRig();

    /** The subscriptions' clock in seconds; tests move it. */
    double now = 0.0;
    SetupRecord setup;
    ChannelModel channels { setup };
    AudioRouter router;
    std::atomic<int> routedPair { 0 };
    MonitorSwitches switches { router };
    ClipIndicators clips { router.clipFlags };
    OutputGain gain { router };
    OutputPair pair { router, routedPair };
    MonitorSection section { router };
    RemoteCommands commands;
    OSCController osc { commands, [this]
                        { return now; } };
    juce::StringArray deviceNames { "Eight", "Other" };
    juce::String input { "Eight" }, output { "Eight" };
    /** "in:<name>" or "out:<name>" for every device the commands chose. */
    juce::StringArray chosenDevices;
};
