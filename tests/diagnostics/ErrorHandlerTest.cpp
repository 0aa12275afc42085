/*
 * Checks that ErrorHandler::reportError writes exactly one log line of the form "[Source]
 * [SEVERITY] message" and then calls the onError hook once with the same message, severity and
 * source. Without a hook, the report is only logged. The hook lives on the shared singleton, so
 * each test sets or clears it itself.
 */
#include "diagnostics/ErrorHandler.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
struct ReportCase
{
    const char* name;
    ErrorHandler::Severity severity;
    ErrorHandler::Source source;
    const char* message;
    const char* expectedLine;

    friend void PrintTo (const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorHandlerReports : public ::testing::TestWithParam<ReportCase>
{
protected:
    // The hook captures test locals by reference, so leaving it on the singleton would let later
    // reports call into dead objects.
    void TearDown() override { ErrorHandler::getInstance().onError = nullptr; }
};

TEST_P (ErrorHandlerReports, LogsOneLineThenCallsTheHookWithTheSameValues)
{
    const auto& c = GetParam();
    LogCapture log;

    juce::StringArray seen;
    // Each call records how many log lines existed at that moment, followed by the values the hook
    // received.
    ErrorHandler::getInstance().onError = [&] (const juce::String& message, ErrorHandler::Severity s, ErrorHandler::Source src)
    {
        // The hook runs after the line is written.
        seen.add (juce::String (log.lines().size()) + "|" + message + "|" + juce::String ((int) s) + "|"
                  + juce::String ((int) src));
    };

    ErrorHandler::getInstance().reportError (c.message, c.severity, c.source);

    EXPECT_EQ (log.lines(), juce::StringArray (c.expectedLine));
    ASSERT_EQ (seen.size(), 1);
    // The leading "1" proves the log line was already written when the hook ran.
    EXPECT_EQ (seen[0], "1|" + juce::String (c.message) + "|" + juce::String ((int) c.severity) + "|" + juce::String ((int) c.source));
}

INSTANTIATE_TEST_SUITE_P (
    Words,
    ErrorHandlerReports,
    ::testing::Values (
        ReportCase { "AudioWarning", ErrorHandler::Severity::Warning, ErrorHandler::Source::Audio, "Invalid gain value: 10.5 (must be 0-10)", "[Audio] [WARNING] Invalid gain value: 10.5 (must be 0-10)" },
        ReportCase { "DeviceError", ErrorHandler::Severity::Error, ErrorHandler::Source::Device, "Audio device not ready in prepareToPlay", "[Device] [ERROR] Audio device not ready in prepareToPlay" },
        ReportCase { "UIWarning", ErrorHandler::Severity::Warning, ErrorHandler::Source::UI, "x", "[UI] [WARNING] x" },
        ReportCase { "ConfigWarning", ErrorHandler::Severity::Warning, ErrorHandler::Source::Config, "OSC: Failed to bind to port 9000 (or subsequent 9 ports)", "[Config] [WARNING] OSC: Failed to bind to port 9000 (or subsequent 9 ports)" }),
    CaseName {});

TEST (ErrorHandler, AReportWithoutAHookIsOnlyLogged)
{
    LogCapture log;
    // Cleared explicitly because the singleton may still hold a hook left over from an earlier
    // test.
    ErrorHandler::getInstance().onError = nullptr;

    ErrorHandler::getInstance().reportError ("lonely", ErrorHandler::Severity::Error, ErrorHandler::Source::UI);

    // The severity appears in capitals and the source as written, with no hook call in between.
    EXPECT_EQ (log.lines(), juce::StringArray ("[UI] [ERROR] lonely"));
}
} // namespace
