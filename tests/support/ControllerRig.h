#pragma once

#include "audio/MonitorSwitches.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "remote/osc/OSCController.h"

#include <vector>

/** The OSC controller with no component around it: the router it sets, a channel
    model of eight inputs behind its selection and name hooks, the monitor switches
    and clip indicators behind their hooks, and the devices "Eight" and "Other". */
struct ControllerRig
{
    ControllerRig();

    /** The subscriptions' clock in seconds; tests move it. */
    double now = 0.0;
    SetupRecord setup;
    ChannelModel channels { setup };
    AudioRouter router;
    OSCController osc { router, [this]
                        { return now; } };
    MonitorSwitches switches { router };
    ClipIndicators clips { router.clipFlags };
    juce::StringArray deviceNames { "Eight", "Other" };
    /** "in:<name>" or "out:<name>" for every device the controller chose. */
    juce::StringArray chosenDevices;
    std::vector<int> chosenPairs;
    std::vector<float> gainsShown;
};
