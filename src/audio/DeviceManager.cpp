#include "audio/DeviceManager.h"

juce::String DeviceManager::removeLRSuffixes (const juce::String& name)
{
    auto result = name;

    for (const auto* marker : { " Left", " Right", " L", " R", "-L", "-R", "(L)", "(R)" })
        result = result.replace (marker, "");

    return result.trimEnd();
}
