#pragma once

#include <juce_core/juce_core.h>

/** Opens web pages, folders and documents with the desktop's opener, xdg-open,
    which gets the address or path as its one argument: no shell ever reads it,
    so nothing in a link or a file name can run as a command. [any thread]
*/
class DesktopOpener final
{
public:
    /** Starts xdg-open on `target`, its output discarded, and reaps it when it ends;
        false when it could not be started or `target` would read as an option. */
    static bool open (const juce::String& target);

    /** A folder opens itself; a file opens the folder holding it. */
    static bool reveal (const juce::File& fileOrFolder);

private:
    DesktopOpener() = delete;
};
