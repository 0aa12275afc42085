#include "config/ConfigFile.h"

#include "config/SafeXml.h"

#include <cmath>

bool ConfigFile::saveToFile (const juce::File& file) const
{
    juce::XmlElement root ("AudioCorvaneConfiguration");
    root.setAttribute ("version", "1");
    root.setAttribute ("targetInputDevice", targetInputDevice);
    root.setAttribute ("targetOutputDevice", targetOutputDevice);
    root.setAttribute ("selectedOutputPair", selectedOutputPair);
    root.setAttribute ("outputGain", (double) outputGain);
    root.setAttribute ("oscEnabled", oscEnabled ? "1" : "0");
    root.setAttribute ("oscListenPort", oscListenPort);
    root.setAttribute ("oscFeedbackIP", oscFeedbackIP);
    root.setAttribute ("oscFeedbackPort", oscFeedbackPort);

    if (! trackNames.empty())
    {
        auto* names = root.createNewChildElement ("TrackNames");

        for (const auto& [index, name] : trackNames)
        {
            auto* track = names->createNewChildElement ("Track");
            track->setAttribute ("index", index);
            track->setAttribute ("name", name);
        }
    }

    return root.writeTo (file);
}

bool ConfigFile::loadFromFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    const auto root = SafeXml::parse (file);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("AudioCorvaneConfiguration"))
        return false;

    *this = ConfigFile {};

    const auto text = [&root] (const char* name, const juce::String& fallback)
    { return root->hasAttribute (name) ? root->getStringAttribute (name) : fallback; };
    const auto number = [&root] (const char* name, int fallback)
    { return SafeXml::getIntAttribute (*root, name, fallback); };

    targetInputDevice = text ("targetInputDevice", {});
    targetOutputDevice = text ("targetOutputDevice", {});
    selectedOutputPair = number ("selectedOutputPair", 0);
    outputGain = SafeXml::getFloatAttribute (*root, "outputGain", 1.0f);
    oscEnabled = root->hasAttribute ("oscEnabled") && root->getBoolAttribute ("oscEnabled");
    oscListenPort = number ("oscListenPort", 9000);
    oscFeedbackIP = text ("oscFeedbackIP", "127.0.0.1");
    oscFeedbackPort = number ("oscFeedbackPort", 9001);

    for (auto* child : root->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("TrackNames"))
            continue;

        for (auto* track : child->getChildIterator())
        {
            if (! track->getTagName().equalsIgnoreCase ("Track"))
                continue;

            const auto index = SafeXml::getIntAttribute (*track, "index", -1);
            const auto name = track->getStringAttribute ("name");

            if (index >= 0 && name.isNotEmpty())
                trackNames[index] = name;
        }

        break;
    }

    return true;
}

bool ConfigFile::validate (juce::String& message) const
{
    // Written so that a gain that reads as not-a-number fails too.
    if (! (outputGain >= 0.0f && outputGain <= 10.0f))
    {
        message = "Invalid output gain: " + juce::String (outputGain) + " (must be 0.0-10.0)";
        return false;
    }

    if (selectedOutputPair < 0)
    {
        message = "Invalid output pair: " + juce::String (selectedOutputPair) + " (must be >= 0)";
        return false;
    }

    for (const auto& [index, name] : trackNames)
    {
        if (index < 0 || index > maxChannelIndex)
        {
            message = "Invalid channel index: " + juce::String (index) + " (must be 0-" + juce::String (maxChannelIndex) + ")";
            return false;
        }

        if (name.length() > maxNameLength)
        {
            message = "Custom name too long for channel " + juce::String (index) + " (max " + juce::String (maxNameLength) + " characters)";
            return false;
        }
    }

    return true;
}

juce::String ConfigFile::getLoadFailedMessage (const juce::File& file)
{
    return "Failed to load configuration file:\n" + file.getFullPathName()
           + "\n\nPossible causes:\n" + juce::String::fromUTF8 ("• Insufficient file permissions\n• File is not a valid .corvane configuration file");
}
