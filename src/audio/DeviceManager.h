#pragma once

#include <juce_core/juce_core.h>

/** Helpers on device and channel names. */
class DeviceManager final
{
public:
    /** The name without its left/right markers (" Left", " R", "-L", "(R)", ...). */
    static juce::String removeLRSuffixes (const juce::String& name);

    /** "3-4: Main" for outputs named alike but for their side, else "3-4: A + B". */
    static juce::String getPairName (const juce::StringArray& outputNames, int pair);
    static juce::StringArray getPairNames (const juce::StringArray& outputNames);

private:
    DeviceManager() = delete;
};
