/*
 * Parses XML from a file or a byte block. Returns null for a missing or unreadable file, for no
 * bytes, and for bytes that are not valid UTF-8.
 */
#include "config/SafeXml.h"

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return nullptr;

    return parse (bytes);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int) bytes.getSize();

    if (size == 0 || ! juce::CharPointer_UTF8::isValidString (data, size))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (data, size));
}
