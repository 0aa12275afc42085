#pragma once

#include <juce_core/juce_core.h>

/** Whether the OSC server listens, where, and where its feedback goes. */
struct OSCSettings
{
    bool enabled = false;
    int listenPort = 9000;
    /** Listen on loopback only (this computer), not on every interface. */
    bool loopbackOnly = false;
    juce::String feedbackIP = "127.0.0.1";
    int feedbackPort = 9001;
};
