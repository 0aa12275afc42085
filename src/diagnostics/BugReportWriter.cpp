/*
 * Builds the bug-report texts without any component. describe turns an AppState into the app-state
 * section, composeReport assembles the full report around an optional app-state text, and
 * writeReport saves it under a timestamped name in the logs folder. findRecentCrashLog picks the
 * newest crash log only if it is under a day old, and composeDiagnosticInfo produces the short
 * clipboard summary. All file listings come from the logs folder and from CrashHandler's sorted
 * crash logs.
 */
#include "diagnostics/BugReportWriter.h"

#include "diagnostics/CrashHandler.h"
#include "platform/LogsFolder.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
juce::String applicationVersionLine()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return "Version: " + app->getApplicationVersion() + "\n";

    return {};
}

// Taken by value and returned sorted newest first by modification time.
juce::Array<juce::File> newestFirst (juce::Array<juce::File> files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getLastModificationTime() > b.getLastModificationTime(); });
    return files;
}
} // namespace

juce::String BugReportWriter::describe (const AppState& state)
{
    juce::String text;

    if (state.hasDevice)
    {
        text << "Input Device: " << state.deviceName << "\n";
        const auto rate = state.sampleRate;
        // Whole rates print without a fraction: 48000.0 becomes "48000", while 44100.5 stays
        // "44100.5".
        text << "Sample Rate: " << (rate == std::floor (rate) ? juce::String ((juce::int64) rate) : juce::String (rate)) << " Hz\n";
        text << "Buffer Size: " << state.bufferSize << " samples\n";
        text << "Input Channels: " << state.activeInputs << "\n";
        text << "Output Channels: " << state.activeOutputs << "\n";
    }
    else
    {
        text << "Audio Device: Not initialized\n";
    }

    // The selections are printed even without a device, so their -1 defaults appear as "-1".
    text << "Selected Input Channel: " << state.selectedChannel << "\n";
    text << "Selected Output Pair: " << state.selectedOutputPair << "\n";
    text << "Output Device: " << state.outputDevice << "\n";
    return text;
}

juce::String BugReportWriter::composeReport (const std::optional<juce::String>& appState, juce::Time now)
{
    juce::String text;
    text << "=== AUDIO CORVANE BUG REPORT ===\n\n";
    text << "Report created: " << now.formatted ("%Y-%m-%d %H:%M:%S") << "\n\n";
    text << applicationVersionLine();
    text << "OS: " << juce::SystemStats::getOperatingSystemName() << "\n";
    text << "CPU: " << juce::SystemStats::getCpuModel() << "\n";
    text << "Memory: " << juce::SystemStats::getMemorySizeInMegabytes() << " MB\n";
    text << "\n";

    // Without a value the whole section, heading included, is left out; an empty string still
    // produces the heading.
    if (appState.has_value())
        text << "=== Current App State ===\n"
             << *appState << "\n";

    text << "=== Recent Debug Log ===\n";
    const auto debugLogs = newestFirst (LogsFolder::get().findChildFiles (juce::File::findFiles, false, "debug*.log"));

    if (debugLogs.isEmpty())
    {
        text << "(no debug log found)\n";
    }
    else
    {
        // Every line feed ends a piece, so a final line feed leaves an empty last piece.
        juce::StringArray pieces;
        auto rest = debugLogs.getFirst().loadFileAsString();

        // Example: a log "x\ny\n" splits into "x", "y" and "", and all three are copied because
        // fewer than 50 pieces exist.
        for (auto end = rest.indexOfChar ('\n'); end >= 0; end = rest.indexOfChar ('\n'))
        {
            pieces.add (rest.substring (0, end));
            rest = rest.substring (end + 1);
        }

        pieces.add (rest);

        // The last 50 pieces are copied, each followed by a line feed.
        for (int i = juce::jmax (0, pieces.size() - 50); i < pieces.size(); ++i)
            text << pieces[i] << "\n";
    }

    text << "\n";

    const auto crashLogs = CrashHandler::getPreviousCrashLogs();

    if (! crashLogs.isEmpty())
    {
        text << "=== Recent Crash Logs ===\n";

        // Up to two crash logs, newest first as getPreviousCrashLogs sorts them, each loaded
        // whole.
        for (int i = 0; i < juce::jmin (2, crashLogs.size()); ++i)
            text << "--- " << crashLogs[i].getFileName() << " ---\n"
                 << crashLogs[i].loadFileAsString() << "\n";
    }

    text << "=== END BUG REPORT ===\n";

    return text;
}

juce::File BugReportWriter::findRecentCrashLog()
{
    const auto logs = CrashHandler::getPreviousCrashLogs();

    if (logs.isEmpty())
        return {};

    const auto newest = logs.getFirst();
    const auto modified = newest.getLastModificationTime();

    // A zero time means the modification time could not be read; such a log, or one modified more
    // than 24 hours ago, is not reported.
    if (modified.toMilliseconds() == 0 || juce::Time::getCurrentTime() - modified > juce::RelativeTime::hours (24))
        return {};

    return newest;
}

juce::File BugReportWriter::writeReport (const std::optional<juce::String>& appState)
{
    const auto folder = LogsFolder::get();

    if (! folder.isDirectory())
        folder.createDirectory();

    const auto now = juce::Time::getCurrentTime();
    const auto file = folder.getChildFile ("bugreport_" + now.formatted ("%Y-%m-%d_%H%M%S") + ".log");
    // now is taken once, so the file name and the "Report created" line match; names have second
    // precision, so a second report in the same second replaces the first. A failed write returns
    // a file that does not exist.
    return file.replaceWithText (composeReport (appState, now), false, false, "\r\n") ? file : juce::File();
}

juce::String BugReportWriter::composeDiagnosticInfo()
{
    juce::String info;
    info << "Audio Corvane Diagnostic Info\n"
         << "==============================\n\n";
    info << applicationVersionLine();
    info << "OS: " << juce::SystemStats::getOperatingSystemName() << "\n";
    info << "CPU: " << juce::SystemStats::getCpuModel() << "\n";
    info << "\n"
         << "Log Files Location:\n"
         << LogsFolder::get().getFullPathName() << "\n\n";

    const auto folder = LogsFolder::get();

    // The file list is added only when the folder exists; at most three files of each kind are
    // listed.
    if (folder.isDirectory())
    {
        info << "Recent Log Files:\n";
        const auto debugLogs = newestFirst (folder.findChildFiles (juce::File::findFiles, false, "debug*.log"));

        for (int i = 0; i < juce::jmin (3, debugLogs.size()); ++i)
            info << "  - " << debugLogs[i].getFileName() << "\n";

        const auto crashLogs = CrashHandler::getPreviousCrashLogs();

        for (int i = 0; i < juce::jmin (3, crashLogs.size()); ++i)
            info << "  - " << crashLogs[i].getFileName() << " (CRASH)\n";
    }

    return info;
}
