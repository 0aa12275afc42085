/*
 * Turns each report into a tagged log line such as "[Audio] [ERROR] text", written before the
 * optional hook runs.
 */
#include "diagnostics/ErrorHandler.h"

ErrorHandler& ErrorHandler::getInstance()
{
    static ErrorHandler instance;
    return instance;
}

juce::String ErrorHandler::getSeverityWord (Severity severity)
{
    return severity == Severity::Error ? "ERROR" : "WARNING";
}

juce::String ErrorHandler::getSourceWord (Source source)
{
    switch (source)
    {
        case Source::Audio: return "Audio";
        case Source::Device: return "Device";
        case Source::UI: return "UI";
        case Source::Config: return "Config";
    }

    // Reached only by a value outside the four enumerators, such as one cast from an int.
    return "Unknown";
}

void ErrorHandler::reportError (const juce::String& message, Severity severity, Source source)
{
    juce::Logger::writeToLog ("[" + getSourceWord (source) + "] [" + getSeverityWord (severity) + "] " + message);

    if (onError)
        onError (message, severity, source);
}
