#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The one place where problems are reported: each report becomes a debug-log
    line and is then handed to the hook the main component installs.
    [message thread]
*/
class ErrorHandler final
{
public:
    enum class Severity
    {
        Warning = 1,
        Error = 2
    };

    enum class Source
    {
        Audio = 0,
        Device = 1,
        UI = 2,
        Config = 3
    };

    using Hook = std::function<void (const juce::String&, Severity, Source)>;

    static ErrorHandler& getInstance();

    void reportError (const juce::String& message, Severity severity, Source source);

    static juce::String getSeverityWord (Severity severity);
    static juce::String getSourceWord (Source source);

    Hook onError;

private:
    ErrorHandler() = default;

    JUCE_DECLARE_NON_COPYABLE (ErrorHandler)
};
