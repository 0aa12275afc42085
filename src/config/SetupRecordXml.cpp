/*
 * Maps a SetupRecord onto one XML element and back. Routing, output and OSC values become
 * attributes, and the track names become a child list whose tag names come from the caller's
 * Vocabulary. Each write method fills only its own part, so a caller writes routing, OSC and names
 * onto the same element in any order, and read takes them all back from it. Reading keeps the
 * record's current value for most missing attributes, while dim, mute, links and names are reset.
 */
#include "config/SetupRecordXml.h"

#include "platform/SafeXml.h"

namespace
{
// Leaves the field untouched when the attribute is absent, so a missing device name keeps the
// record's earlier value; an attribute that is present but empty still overwrites it.
void readString (const juce::XmlElement& e, const char* name, juce::String& field)
{
    if (e.hasAttribute (name))
        field = e.getStringAttribute (name);
}
} // namespace

// Tag comparison ignores case and the first match wins, so a later child with the same tag is
// never read.
const juce::XmlElement* SetupRecordXml::firstChildNamed (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

void SetupRecordXml::readInt (const juce::XmlElement& e, const char* name, int& field)
{
    // The field's current value is the fallback, so a missing attribute leaves the field as it
    // was.
    field = SafeXml::getIntAttribute (e, name, field);
}

void SetupRecordXml::readFloat (const juce::XmlElement& e, const char* name, float& field)
{
    field = SafeXml::getFloatAttribute (e, name, field);
}

void SetupRecordXml::readBool (const juce::XmlElement& e, const char* name, bool& field)
{
    if (e.hasAttribute (name))
        field = e.getBoolAttribute (name);
}

// Linked inputs are stored 1-based: the set {0, 6} is written as "1,7", and an empty set as an
// empty attribute.
void SetupRecordXml::writeRouting (const SetupRecord& record, juce::XmlElement& element, const Vocabulary& words)
{
    element.setAttribute (words.inputDevice, record.inputDevice);
    element.setAttribute (words.outputDevice, record.outputDevice);
    element.setAttribute ("selectedOutputPair", record.outputPair);
    element.setAttribute ("outputGain", (double) record.outputGain);
    // Flags are written as "1" or "0", which getBoolAttribute reads back as true and false.
    element.setAttribute ("outputDim", record.outputDim ? "1" : "0");
    element.setAttribute ("outputMute", record.outputMute ? "1" : "0");

    juce::StringArray links;

    for (const auto index : record.linkedInputs)
        links.add (juce::String (index + 1));

    element.setAttribute ("linkedInputs", links.joinIntoString (","));
}

std::set<int> SetupRecordXml::parseLinks (const juce::String& text)
{
    std::set<int> links;

    for (const auto& entry : juce::StringArray::fromTokens (text, ",", ""))
    {
        const auto trimmed = entry.trim();
        // Only entries of one to three plain digits are converted, so signs, inner spaces or long
        // numbers become -1 and cannot overflow the integer conversion.
        const auto number = trimmed.containsOnly ("0123456789") && trimmed.length() <= 3 ? trimmed.getIntValue() : -1;

        // Example: " 3, 4,abc, ,9" gives {2, 8}; "4" and "abc" are logged with at most 32
        // characters each, while the blank entry is skipped silently.
        if (number >= 1 && number <= 127 && number % 2 == 1)
            links.insert (number - 1);
        else if (trimmed.isNotEmpty())
            juce::Logger::writeToLog ("Ignoring linked input entry \"" + trimmed.substring (0, 32) + "\" (must be an odd input from 1 to 127)");
    }

    return links;
}

void SetupRecordXml::writeOSC (const OSCSettings& osc, juce::XmlElement& element)
{
    element.setAttribute ("oscEnabled", osc.enabled ? "1" : "0");
    element.setAttribute ("oscListenPort", osc.listenPort);
    element.setAttribute ("oscLoopbackOnly", osc.loopbackOnly ? "1" : "0");
    element.setAttribute ("oscFeedbackIP", osc.feedbackIP);
    element.setAttribute ("oscFeedbackPort", osc.feedbackPort);
}

void SetupRecordXml::writeNames (const SetupRecord& record, juce::XmlElement& element, const Vocabulary& words)
{
    // With no names no list element is written; reading such an element still clears the record's
    // names.
    if (record.trackNames.empty())
        return;

    auto* names = element.createNewChildElement (words.namesList);

    for (const auto& [index, name] : record.trackNames)
    {
        auto* item = names->createNewChildElement (words.nameItem);
        item->setAttribute ("index", index);
        item->setAttribute ("name", name);
    }
}

void SetupRecordXml::read (const juce::XmlElement& e, SetupRecord& record, const Vocabulary& words)
{
    readString (e, words.inputDevice, record.inputDevice);
    readString (e, words.outputDevice, record.outputDevice);
    readInt (e, "selectedOutputPair", record.outputPair);

    record.outputGain = SafeXml::getFloatAttribute (e, "outputGain", record.outputGain);

    // Older files have neither: monitoring starts undimmed and unmuted.
    record.outputDim = e.getBoolAttribute ("outputDim", false);
    record.outputMute = e.getBoolAttribute ("outputMute", false);

    // Older files have none: no input is linked.
    record.linkedInputs = parseLinks (e.getStringAttribute ("linkedInputs"));

    readBool (e, "oscEnabled", record.osc.enabled);
    readInt (e, "oscListenPort", record.osc.listenPort);
    readBool (e, "oscLoopbackOnly", record.osc.loopbackOnly);
    readString (e, "oscFeedbackIP", record.osc.feedbackIP);
    readInt (e, "oscFeedbackPort", record.osc.feedbackPort);

    // Names are replaced as a whole rather than merged, so names absent from the element disappear
    // from the record.
    record.trackNames.clear();

    if (const auto* names = firstChildNamed (e, words.namesList))
    {
        for (auto* item : names->getChildIterator())
        {
            // Children with another tag are skipped rather than treated as errors.
            if (! item->getTagName().equalsIgnoreCase (words.nameItem))
                continue;

            const auto index = SafeXml::getIntAttribute (*item, "index", -1);
            const auto name = item->getStringAttribute ("name");

            // A missing or negative index, or an empty name, drops the entry; a repeated index
            // keeps the later name.
            if (index >= 0 && name.isNotEmpty())
                record.trackNames[index] = name;
        }
    }
}
