#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The session's debug log in the logs folder, the current logger while it exists,
    and the alert that errors reported to the error handler raise. [message thread]
*/
class DebugLog final
{
public:
    DebugLog();
    ~DebugLog();

private:
    std::unique_ptr<juce::FileLogger> fileLogger;

    JUCE_DECLARE_NON_COPYABLE (DebugLog)
};
