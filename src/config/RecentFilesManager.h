#pragma once

#include <juce_core/juce_core.h>

/** The recently used configuration files, most recent first, kept in the session
    state's list of paths.
*/
class RecentFilesManager final
{
public:
    explicit RecentFilesManager (juce::StringArray& pathsToUse)
        : paths (pathsToUse) {}

    static constexpr int maxFiles = 10;

    /** Moves the file to the front; false (and no change) for a file that does not
        exist, is a folder or is not a ".corvane" file. */
    bool addFile (const juce::File& file);

    /** The stored files that exist now, in order; the stored list is not changed. */
    juce::Array<juce::File> getFiles() const;

private:
    juce::StringArray& paths;
};
