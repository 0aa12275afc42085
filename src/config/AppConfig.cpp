#include "config/AppConfig.h"

#include "config/SafeXml.h"

#include <cmath>

namespace
{
const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

void readInt (const juce::XmlElement& e, const char* name, int& field)
{
    field = SafeXml::getIntAttribute (e, name, field);
}

void readBool (const juce::XmlElement& e, const char* name, bool& field)
{
    if (e.hasAttribute (name))
        field = e.getBoolAttribute (name);
}

void readString (const juce::XmlElement& e, const char* name, juce::String& field)
{
    if (e.hasAttribute (name))
        field = e.getStringAttribute (name);
}
} // namespace

juce::File AppConfig::getDefaultConfigFile()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Audio Corvane");

    if (! folder.isDirectory())
        folder.createDirectory();

    return folder.getChildFile ("config.xml");
}

void AppConfig::readFrom (const juce::File& file)
{
    if (const auto document = SafeXml::parse (file))
        readFrom (*document);

    dirty = false;
}

void AppConfig::readFrom (const juce::XmlElement& e)
{
    readString (e, "selectedInputDevice", selectedInputDevice);
    readString (e, "selectedOutputDevice", selectedOutputDevice);
    readInt (e, "selectedOutputPair", selectedOutputPair);

    outputGain = SafeXml::getFloatAttribute (e, "outputGain", outputGain);

    readBool (e, "leftPanelVisible", leftPanelVisible);
    readBool (e, "rightPanelVisible", rightPanelVisible);
    readBool (e, "bottomPanelVisible", bottomPanelVisible);
    readInt (e, "leftPanelSize", leftPanelSize);
    readInt (e, "rightPanelSize", rightPanelSize);
    readInt (e, "bottomPanelSize", bottomPanelSize);
    readBool (e, "oscEnabled", oscEnabled);
    readInt (e, "oscListenPort", oscListenPort);
    readString (e, "oscFeedbackIP", oscFeedbackIP);
    readInt (e, "oscFeedbackPort", oscFeedbackPort);

    customChannelNames.clear();

    if (const auto* names = firstChildNamed (e, "CustomChannelNames"))
    {
        for (auto* channel : names->getChildIterator())
        {
            if (! channel->getTagName().equalsIgnoreCase ("Channel"))
                continue;

            const auto index = SafeXml::getIntAttribute (*channel, "index", -1);
            const auto name = channel->getStringAttribute ("name");

            if (index >= 0 && name.isNotEmpty())
                customChannelNames[index] = name;
        }
    }

    recentFiles.clear();

    if (const auto* recent = firstChildNamed (e, "RecentFiles"))
        for (auto* file : recent->getChildIterator())
            if (file->getTagName().equalsIgnoreCase ("File") && file->getStringAttribute ("path").isNotEmpty())
                recentFiles.add (file->getStringAttribute ("path"));
}

std::unique_ptr<juce::XmlElement> AppConfig::toXml() const
{
    auto document = std::make_unique<juce::XmlElement> ("AudioCorvaneConfig");
    document->setAttribute ("version", "1");
    document->setAttribute ("selectedInputDevice", selectedInputDevice);
    document->setAttribute ("selectedOutputDevice", selectedOutputDevice);
    document->setAttribute ("selectedOutputPair", selectedOutputPair);
    document->setAttribute ("outputGain", (double) outputGain);
    document->setAttribute ("leftPanelVisible", leftPanelVisible ? "1" : "0");
    document->setAttribute ("rightPanelVisible", rightPanelVisible ? "1" : "0");
    document->setAttribute ("bottomPanelVisible", bottomPanelVisible ? "1" : "0");
    document->setAttribute ("leftPanelSize", leftPanelSize);
    document->setAttribute ("rightPanelSize", rightPanelSize);
    document->setAttribute ("bottomPanelSize", bottomPanelSize);
    document->setAttribute ("oscEnabled", oscEnabled ? "1" : "0");
    document->setAttribute ("oscListenPort", oscListenPort);
    document->setAttribute ("oscFeedbackIP", oscFeedbackIP);
    document->setAttribute ("oscFeedbackPort", oscFeedbackPort);

    if (! customChannelNames.empty())
    {
        auto* names = document->createNewChildElement ("CustomChannelNames");

        for (const auto& [index, name] : customChannelNames)
        {
            auto* channel = names->createNewChildElement ("Channel");
            channel->setAttribute ("index", index);
            channel->setAttribute ("name", name);
        }
    }

    if (! recentFiles.isEmpty())
    {
        auto* recent = document->createNewChildElement ("RecentFiles");

        for (const auto& path : recentFiles)
            recent->createNewChildElement ("File")->setAttribute ("path", path);
    }

    return document;
}

bool AppConfig::writeTo (const juce::File& file) const
{
    return toXml()->writeTo (file);
}
