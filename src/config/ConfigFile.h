#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** One monitoring set-up as kept in a ".corvane" file: devices, pair, gain, OSC
    settings and track names.
*/
struct ConfigFile
{
    juce::String targetInputDevice;
    juce::String targetOutputDevice;
    int selectedOutputPair = 0;
    float outputGain = 1.0f;
    std::map<int, juce::String> trackNames;
    bool oscEnabled = false;
    int oscListenPort = 9000;
    juce::String oscFeedbackIP = "127.0.0.1";
    int oscFeedbackPort = 9001;

    /** The highest channel index and the longest name the application itself stores. */
    static constexpr int maxChannelIndex = 127;
    static constexpr int maxNameLength = 64;

    bool saveToFile (const juce::File& file) const;
    bool loadFromFile (const juce::File& file);

    /** True when the record may be applied; otherwise the first broken rule's message. */
    bool validate (juce::String& message) const;

    static juce::String getLoadFailedMessage (const juce::File& file);
};
