#include "platform/LogsFolder.h"

juce::String LogsFolder::getSubFolderOfSystemLogs()
{
#if JUCE_MAC
    return "AudioCorvane"; // the system log folder is already ~/Library/Logs
#else
    return "Logs/AudioCorvane"; // the system log folder is the application-data folder itself
#endif
}

juce::File LogsFolder::get()
{
    return juce::FileLogger::getSystemLogFileFolder().getChildFile (getSubFolderOfSystemLogs());
}
