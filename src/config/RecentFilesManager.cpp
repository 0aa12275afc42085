/*
 * Keeps the paths, newest first, in a list owned by the session state. Adding drops every earlier
 * copy of the path, puts it at the front and trims the tail to maxFiles.
 */
#include "config/RecentFilesManager.h"

bool RecentFilesManager::addFile (const juce::File& file)
{
    if (! file.existsAsFile() || ! file.hasFileExtension (".corvane"))
        return false;

    const auto path = file.getFullPathName();

    // Counting down keeps removals from skipping entries.
    for (int i = paths.size(); --i >= 0;)
        if (paths[i] == path)
            paths.remove (i);

    paths.insert (0, path);

    while (paths.size() > maxFiles)
        paths.remove (paths.size() - 1);

    return true;
}

juce::Array<juce::File> RecentFilesManager::getFiles() const
{
    juce::Array<juce::File> files;

    for (const auto& path : paths)
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            files.add (juce::File (path));

    return files;
}
