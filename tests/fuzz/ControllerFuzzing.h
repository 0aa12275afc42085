#pragma once

#include "support/ControllerRig.h"

#include <juce_events/juce_events.h>

/** One rig of type R for the whole run, made on first use with the framework up.
    Both live until the process ends: the fuzzer exits without unwinding them. */
template <typename R>
R& fuzzRig()
{
    static auto* framework = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new R();
    juce::ignoreUnused (framework);
    return *instance;
}

/** Stops the run when the routing state left what the address table allows. */
inline void trapUnlessRoutingInBounds (const ControllerRig& rig)
{
    const auto channel = rig.router.getSelectedInputChannel();
    const auto gain = rig.router.getGain();

    if (channel < -1 || channel > 127 || rig.router.getSelectedOutputPair() > 63 || ! (gain >= 0.0f && gain <= 10.0f))
        __builtin_trap();
}
