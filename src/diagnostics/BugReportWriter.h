#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Composes the bug report's text and writes it to the logs folder: system
    information, the application's state, the tail of the newest debug log and the
    latest crash logs. Needs no component; the overlay shows what it wrote.
*/
class BugReportWriter final
{
public:
    /** What the report says of the running audio system. */
    struct AppState
    {
        bool hasDevice = false;
        juce::String deviceName;
        double sampleRate = 0.0;
        int bufferSize = 0;
        int activeInputs = 0;
        int activeOutputs = 0;
        int selectedChannel = -1;
        int selectedOutputPair = -1;
        juce::String outputDevice;
    };

    /** The "Current App State" section's text. */
    static juce::String describe (const AppState& state);

    /** The whole report; without an app state its section is left out. */
    static juce::String composeReport (const std::optional<juce::String>& appState, juce::Time now);

    /** Writes a fresh "bugreport_<time>.log"; a file that does not exist when writing failed. */
    static juce::File writeReport (const std::optional<juce::String>& appState);

    /** The newest crash log when it is less than a day old, else a file that does not exist. */
    static juce::File findRecentCrashLog();

    /** The short summary the user copies. */
    static juce::String composeDiagnosticInfo();

private:
    BugReportWriter() = delete;
};
