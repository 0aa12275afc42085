#pragma once

#include <juce_core/juce_core.h>

/** The one folder for the debug logs, crash logs and bug reports:
    "Logs/AudioCorvane" under the per-user application-data folder.
*/
class LogsFolder final
{
public:
    /** The path below the framework's system log folder that names the logs folder. */
    static juce::String getSubFolderOfSystemLogs();

    static juce::File get();

private:
    LogsFolder() = delete;
};
