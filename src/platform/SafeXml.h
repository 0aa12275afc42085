#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** The one gate for XML from outside the program (session and configuration files,
    property lists, update feeds). The text is read by expat, a non-recursive parser,
    within fixed bounds, and the framework's XmlElement is built from what it reports;
    the framework's own parser recurses per level and loops on some broken input.
    Anything beyond the bounds is unreadable like any other broken file.
*/
class SafeXml final
{
public:
    /** Bounds: files the program writes are a few kilobytes, a feed a few dozen. */
    static constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;
    static constexpr std::size_t maxFeedBytes = 1024 * 1024;
    static constexpr int maxDepth = 64;
    /** Elements and attributes together, and attributes on one element: the framework
        pools every name and appends attributes one by one, so huge counts would hang. */
    static constexpr int maxNodes = 20000;
    static constexpr int maxAttributesPerElement = 256;

    /** The document element, or none for a missing, unreadable, invalid or oversized file. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file, std::size_t maxBytes = maxFileBytes);

    /** The document element of the bytes, or none. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& bytes, std::size_t maxBytes = maxFileBytes);
    static std::unique_ptr<juce::XmlElement> parse (const void* data, std::size_t size, std::size_t maxBytes);

    /** An integer attribute read with parseInt; the fallback when it is absent. */
    static int getIntAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback);

    /** Reads leniently like the framework (leading blanks, then leading digits, 0 for
        none), but also takes a "+" sign and holds numbers too long for an int at its
        limits, where the framework's reader overflows. */
    static int parseInt (const juce::String& text) noexcept;

    /** A number attribute for a float field, read leniently like parseInt (blanks,
        then the leading number, 0 for none); out-of-range values are held at the
        float's limits, where the framework's reader overflows on long exponents. */
    static float getFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float fallback);

private:
    SafeXml() = delete;
};
