#pragma once

#include <juce_core/juce_core.h>

/** Helpers on device and channel names. */
class DeviceManager final
{
public:
    /** The name without its left/right markers (" Left", " R", "-L", "(R)", ...). */
    static juce::String removeLRSuffixes (const juce::String& name);

private:
    DeviceManager() = delete;
};
