/*
 * Turns raw output channel names into labels for stereo pairs. getPairNames walks the channels two
 * at a time, and getPairName strips each side's left/right marker so that a pair whose sides match
 * collapses to one name.
 */
#include "audio/DeviceManager.h"

juce::String DeviceManager::removeLRSuffixes (const juce::String& name)
{
    auto result = name;

    for (const auto* marker : { " Left", " Right", " L", " R", "-L", "-R", "(L)", "(R)" })
        result = result.replace (marker, "");

    return result.trimEnd();
}

juce::String DeviceManager::getPairName (const juce::StringArray& outputNames, int pair)
{
    auto left = outputNames[2 * pair];
    auto right = outputNames[2 * pair + 1];

    if (left.isEmpty())
        left = "Output " + juce::String (2 * pair + 1);

    if (right.isEmpty())
        right = "Output " + juce::String (2 * pair + 2);

    // For pair 1 the prefix is "3-4". With "Main L" and "Main R", both bases are "Main", which
    // gives "3-4: Main". A name that is empty or out of range falls back to "Output N" first.
    const auto prefix = juce::String (2 * pair + 1) + "-" + juce::String (2 * pair + 2);
    const auto baseLeft = removeLRSuffixes (left);
    const auto baseRight = removeLRSuffixes (right);

    if (baseLeft == baseRight && baseLeft.isNotEmpty())
        return prefix + ": " + baseLeft;

    return prefix + ": " + left + " + " + right;
}

juce::StringArray DeviceManager::getPairNames (const juce::StringArray& outputNames)
{
    juce::StringArray names;

    // The count is floored, so 5 outputs give 2 pairs and the last one is left unnamed.
    for (int k = 0; k < outputNames.size() / 2; ++k)
        names.add (getPairName (outputNames, k));

    return names;
}
