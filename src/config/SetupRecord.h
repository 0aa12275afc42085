#pragma once

#include "config/OSCSettings.h"

#include <juce_core/juce_core.h>

#include <map>
#include <set>

/** The monitoring set-up as both the session state and a ".corvane" file keep it:
    devices, output pair, gain, dim and mute, linked inputs, track names and the OSC settings.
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
    /** Inputs linked with the next one, by the index (from 0, even) of the left one. */
    std::set<int> linkedInputs;
    OSCSettings osc;
};
