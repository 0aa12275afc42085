/*
 * Makes the session's dated debug log the current logger and installs the error hook; the
 * destructor undoes both, so it must outlive anything that reports.
 */
#include "diagnostics/DebugLog.h"

#include "diagnostics/ErrorHandler.h"
#include "platform/LogsFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

DebugLog::DebugLog()
{
    fileLogger.reset (juce::FileLogger::createDateStampedLogger (LogsFolder::getSubFolderOfSystemLogs(),
                                                                 "debug",
                                                                 ".log",
                                                                 "=== App Started ==="));
    juce::Logger::setCurrentLogger (fileLogger.get());

    // Each report thus leaves two log lines, the handler's tagged one and this one, warnings
    // included; only Severity::Error opens the non-blocking alert.
    ErrorHandler::getInstance().onError = [] (const juce::String& message,
                                              ErrorHandler::Severity severity,
                                              ErrorHandler::Source)
    {
        juce::Logger::writeToLog ("Error: " + message);

        if (severity == ErrorHandler::Severity::Error)
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                    "Audio Corvane Error",
                                                    message,
                                                    "OK");
    };
}

DebugLog::~DebugLog()
{
    // Unhook first, then clear the logger while the FileLogger still exists, since the member is
    // freed only after this body.
    ErrorHandler::getInstance().onError = nullptr;
    juce::Logger::setCurrentLogger (nullptr);
}
