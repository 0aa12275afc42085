#pragma once

#include "config/SetupRecord.h"

#include <juce_core/juce_core.h>

/** Reads and writes a SetupRecord's fields as attributes and a names list of an
    XML element. The session file and the configuration files use their own words
    for the devices and the names, given as a Vocabulary.
*/
class SetupRecordXml final
{
public:
    struct Vocabulary
    {
        const char* inputDevice;
        const char* outputDevice;
        const char* namesList;
        const char* nameItem;
    };

    static void writeRouting (const SetupRecord& record, juce::XmlElement& element, const Vocabulary& words);
    static void writeOSC (const OSCSettings& osc, juce::XmlElement& element);
    static void writeNames (const SetupRecord& record, juce::XmlElement& element, const Vocabulary& words);

    /** Fields whose attribute is missing keep their value; the names are replaced. */
    static void read (const juce::XmlElement& element, SetupRecord& record, const Vocabulary& words);

    /** Helpers for the other attributes of the same documents. */
    static const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const juce::String& tag);
    static void readInt (const juce::XmlElement& e, const char* name, int& field);
    static void readBool (const juce::XmlElement& e, const char* name, bool& field);
    static void readFloat (const juce::XmlElement& e, const char* name, float& field);

    /** "3,7" as the inputs (from 0) 2 and 6; entries that are not odd inputs from 1
        to 127 are dropped and logged. */
    static std::set<int> parseLinks (const juce::String& text);

private:
    SetupRecordXml() = delete;
};
