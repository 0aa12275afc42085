#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** XML from outside the program (session and configuration files, property lists,
    update feeds) parsed only when its bytes are valid UTF-8: the framework's parser
    walks past the end of text whose multi-byte sequences are broken.
*/
class SafeXml final
{
public:
    /** The document element, or none for a missing, unreadable or invalid file. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file);

    /** The document element of the bytes, or none. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& bytes);

private:
    SafeXml() = delete;
};
