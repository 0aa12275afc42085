#pragma once

#include "config/SetupRecord.h"

#include <juce_core/juce_core.h>

/** One monitoring set-up as kept in a ".corvane" file: devices, pair, gain, OSC
    settings and track names.
*/
struct ConfigFile
{
    SetupRecord setup;

    /** The highest channel index and the longest name the application itself stores. */
    static constexpr int maxChannelIndex = 127;
    static constexpr int maxNameLength = 64;

    /** The file's text as it is written. */
    juce::MemoryBlock toBytes() const;
    /** Writes atomically and checked (see AtomicFileWrite). */
    bool saveToFile (const juce::File& file) const;
    bool loadFromFile (const juce::File& file);
    /** The same, and why a file was not loaded: missing, unreadable, not XML, or not a configuration. */
    bool loadFromFile (const juce::File& file, juce::String& reason);

    /** True when the record may be applied; otherwise the first broken rule's message. */
    bool validate (juce::String& message) const;

    static juce::String getLoadFailedMessage (const juce::File& file);
};
