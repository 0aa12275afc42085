#pragma once

#include <juce_core/juce_core.h>

/** A loopback UDP port that the system chose and that was free a moment ago. */
inline int freePort()
{
    juce::DatagramSocket probe;
    probe.bindToPort (0, "127.0.0.1");
    return probe.getBoundPort();
}
