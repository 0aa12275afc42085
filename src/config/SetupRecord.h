#pragma once

#include "config/OSCSettings.h"

#include <juce_core/juce_core.h>

#include <map>

/** The monitoring set-up as both the session state and a ".corvane" file keep it:
    devices, output pair, gain, dim and mute, track names and the OSC settings.
*/
struct SetupRecord
{
    juce::String inputDevice;
    juce::String outputDevice;
    int outputPair = 0;
    float outputGain = 1.0f;
    bool outputDim = false;
    bool outputMute = false;
    /** Custom names by input channel index; channels without one show the device's name. */
    std::map<int, juce::String> trackNames;
    OSCSettings osc;
};
