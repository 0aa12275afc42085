#pragma once

#include <juce_core/juce_core.h>

/** One port of the JACK graph as the channel rules see it. */
struct JackPort final
{
    juce::String client;
    juce::String shortName;
    bool isSource = false; // an output port: something the app can record
    bool isPhysical = false;
};
