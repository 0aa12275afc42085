#pragma once

#include <juce_core/juce_core.h>

#include <ctime>

/** Catches the fatal signals, writes a short crash log (time, version, signal,
    stack trace) to a file chosen at start-up, then lets the signal end the process.
    The handler reads only buffers prepared by install(), never allocates and calls
    only async-signal-safe functions. It runs on an alternate stack on the threads
    that have one, so that a stack overflow is logged too.
*/
class CrashHandler final
{
public:
    static CrashHandler& getInstance();

    /** Chooses this run's crash-log file, records the version and installs the
        handler. Called first thing at start-up. */
    void install();

    static void signalHandler (int signal);

    /** Gives the calling thread an alternate signal stack, freed when the thread ends.
        install() does it for the thread that calls it; threads the app starts call it
        first thing. */
    static void prepareThread();

    /** Writes "YYYY-MM-DD HH:MM:SS" for a UTC time shifted by the offset, without
        the time-zone lock that localtime_r takes. */
    static void formatLocalTime (std::time_t utcSeconds, long offsetSeconds, char (&out)[20]) noexcept;

    /** "Logs/AudioCorvane" under the user's application-data folder. */
    static juce::File getCrashLogDirectory();

    /** The crash logs present now, newest first. */
    static juce::Array<juce::File> getPreviousCrashLogs();

    /** The name and description a signal is logged with. */
    static const char* getSignalName (int signal) noexcept;
    static const char* getSignalDescription (int signal) noexcept;

    const juce::String& getCrashLogPath() const noexcept { return crashLogPath; }
    bool isInstalled() const noexcept { return installed; }

private:
    CrashHandler() = default;

    juce::String crashLogPath;
    bool installed = false;

    JUCE_DECLARE_NON_COPYABLE (CrashHandler)
};
