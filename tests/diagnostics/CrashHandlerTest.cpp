/*
 * Starts the crash child as a separate process for each kind of fatal fault, waits for it to die,
 * and reads the log the crash handler left behind. The checks cover the header, the signal line,
 * the stack trace and the footer, a file name that carries the time and the child's pid, and
 * exactly one report per crash. Further tests cover the fallback to standard error when the log
 * folder cannot be used, that installing the handler writes no log, the newest-first listing of
 * earlier logs, and the hand-written time formatter checked against the C library. The tests that
 * read the real crash log folder delete it first, so whatever they find there came from the run
 * under test.
 */
#include "diagnostics/CrashHandler.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The child is spawned with this environment, so it sees the same HOME, and with it the same log
// folder, as the test.
extern char** environ;

namespace
{
// Left at its defaults when the spawn fails; after a watchdog kill only pid is set, so signalled
// stays false and the test fails.
struct ChildResult
{
    bool signalled = false;
    int signal = 0;
    pid_t pid = 0;
    juce::String stderrText;
};

/** Runs the crash child with the test's HOME, under a ten-second watchdog. */
ChildResult runCrashChild (const juce::StringArray& arguments)
{
    // The child's standard error is reopened onto this temporary file, truncated, so a report that
    // cannot go to a log file can still be read.
    const auto errors = juce::File::createTempFile (".stderr");
    std::vector<std::string> args { CORVANE_TEST_CRASH_CHILD };
    for (const auto& a : arguments)
        args.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    // posix_spawn needs a null-terminated argv; the pointers point into args, which must outlive
    // the spawn.
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 2, errors.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t pid = 0;
    ChildResult result;

    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return result;

    result.pid = pid;

    posix_spawn_file_actions_destroy (&actions);

    int status = 0;
    // 1000 polls of 10 ms each give the ten-second watchdog.
    for (int waited = 0; waited < 1000; ++waited)
    {
        // With WNOHANG, waitpid returns 0 while the child is still running and returns the pid
        // once it has ended.
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            result.signalled = WIFSIGNALED (status);
            result.signal = result.signalled ? WTERMSIG (status) : 0;
            result.stderrText = errors.loadFileAsString();
            errors.deleteFile();
            return result;
        }

        usleep (10000);
    }

    kill (pid, SIGKILL); // hung: the watchdog ends it and the test fails
    // Reaping the killed child keeps it from lingering as a zombie.
    waitpid (pid, &status, 0);
    errors.deleteFile();
    return result;
}

// getPreviousCrashLogs lists the newest log first, so the first entry is the latest crash; with no
// logs this returns an empty string.
juce::String newestCrashLogText()
{
    const auto logs = CrashHandler::getPreviousCrashLogs();
    return logs.isEmpty() ? juce::String() : logs.getFirst().loadFileAsString();
}

struct SignalCase
{
    const char* name;
    juce::StringArray arguments;
    int expectedSignal;
    const char* expectedLine;

    // With this PrintTo, gtest reports the case by its name instead of dumping the struct's bytes.
    friend void PrintTo (const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class CrashLogs : public ::testing::TestWithParam<SignalCase>
{
protected:
    // Clearing the folder ensures the newest log belongs to this case's child.
    void SetUp() override { CrashHandler::getCrashLogDirectory().deleteRecursively(); }
};

TEST_P (CrashLogs, AFatalSignalLeavesItsLogAndStillEndsTheProcess)
{
    const auto& c = GetParam();
    const auto result = runCrashChild (c.arguments);

    // The handler must not swallow the fault: the child has to end by the signal, not by a normal
    // exit.
    ASSERT_TRUE (result.signalled) << "the child did not die by a signal";
    EXPECT_EQ (result.signal, c.expectedSignal);

    const auto text = newestCrashLogText();
    juce::StringArray lines;
    lines.addLines (text);

    // More than 8 lines are required so that lines[8], the first stack frame, exists.
    ASSERT_GT (lines.size(), 8);
    EXPECT_EQ (lines[0], "=== AUDIO CORVANE CRASH LOG ===");
    EXPECT_EQ (lines[1], "");
    EXPECT_TRUE (lines[2].startsWith ("Timestamp: 20"));
    // The timestamp is fixed width, "YYYY-MM-DD HH:MM:SS", so the whole line is always 30
    // characters long.
    EXPECT_EQ (lines[2].length(), juce::String ("Timestamp: 2026-01-01 00:00:00").length());
    EXPECT_EQ (lines[3], "Version: unknown");
    EXPECT_EQ (lines[5], c.expectedLine);
    EXPECT_EQ (lines[7], "Stack trace:");
    EXPECT_TRUE (lines[8].contains ("corvane_crash_child") || lines[8].contains ("("));
    // The footer is followed by a blank line and then the full path of the log file itself.
    EXPECT_TRUE (text.contains ("\n=== END CRASH LOG ===\n\nCrash log saved to: " + CrashHandler::getPreviousCrashLogs().getFirst().getFullPathName() + "\n"));
    // Named by the second and the process: two instances started together keep a log each.
    const auto name = CrashHandler::getPreviousCrashLogs().getFirst().getFileName();
    const auto pid = juce::String ((int) result.pid);
    EXPECT_TRUE (name.startsWith ("crash_20") && name.endsWith ("_" + pid + ".log")) << name;
    // For example, the template is 28 characters, so with pid 4242 the name must be 32 characters
    // long.
    EXPECT_EQ (name.length(), juce::String ("crash_2026-01-01_000000_.log").length() + pid.length()) << name;
    // Equal first and last positions mean the header appears once, even when two threads fault
    // together.
    EXPECT_EQ (text.indexOf ("=== AUDIO CORVANE CRASH LOG ==="), text.lastIndexOf ("=== AUDIO CORVANE CRASH LOG ==="));
    EXPECT_EQ (text.indexOf ("=== END CRASH LOG ==="), text.lastIndexOf ("=== END CRASH LOG ==="));
}

INSTANTIATE_TEST_SUITE_P (
    Signals,
    CrashLogs,
    ::testing::Values (SignalCase { "Segv", { "segv" }, SIGSEGV, "Signal: SIGSEGV - Segmentation fault (invalid memory access)" },
                       SignalCase { "Abort", { "abort" }, SIGABRT, "Signal: SIGABRT - Abort signal (assertion failure or abort() called)" },
                       SignalCase { "HeapCorruption", { "heap" }, SIGABRT, "Signal: SIGABRT - Abort signal (assertion failure or abort() called)" },
                       SignalCase { "StackOverflow", { "overflow" }, SIGSEGV, "Signal: SIGSEGV - Segmentation fault (invalid memory access)" },
                       SignalCase { "StackOverflowOnAnAppThread", { "overflow-thread" }, SIGSEGV, "Signal: SIGSEGV - Segmentation fault (invalid memory access)" },
                       SignalCase { "TwoThreadsFaultTogether", { "together" }, SIGSEGV, "Signal: SIGSEGV - Segmentation fault (invalid memory access)" },
                       SignalCase { "OutsideTheTable", { "signal", juce::String (SIGUSR1) }, SIGUSR1, "Signal: UNKNOWN - Unknown signal" }),
    CaseName {});

TEST (CrashLogs, AnUnwritableFolderSendsTheReportToStandardError)
{
    const auto folder = CrashHandler::getCrashLogDirectory();
    folder.deleteRecursively();
    folder.getParentDirectory().createDirectory();
    // A regular file sitting where the folder should be makes the log impossible to write, which
    // forces the report onto standard error.
    folder.replaceWithText ("a file where the folder should be");

    const auto result = runCrashChild ({ "segv" });
    // Removing the file lets later tests create the folder again.
    folder.deleteFile();

    EXPECT_TRUE (result.signalled);
    EXPECT_TRUE (result.stderrText.startsWith ("=== AUDIO CORVANE CRASH LOG ===\n"));
    EXPECT_TRUE (result.stderrText.contains ("Signal: SIGSEGV"));
}

TEST (CrashLogs, InstallingWritesNoFile)
{
    CrashHandler::getCrashLogDirectory().deleteRecursively();
    CrashHandler::getInstance().install();

    // Installing the handler creates the folder, but the next check shows it leaves no crash log
    // in it.
    EXPECT_TRUE (CrashHandler::getCrashLogDirectory().isDirectory());
    EXPECT_TRUE (CrashHandler::getPreviousCrashLogs().isEmpty());
    // The log path is already chosen at install time, even though no file exists yet.
    EXPECT_TRUE (CrashHandler::getInstance().getCrashLogPath().contains ("/.config/Logs/AudioCorvane/crash_"));
}

TEST (CrashLogs, PreviousLogsAreListedNewestFirst)
{
    const auto folder = CrashHandler::getCrashLogDirectory();
    folder.deleteRecursively();
    folder.createDirectory();

    const auto now = juce::Time::getCurrentTime();
    // The modification times are set to 30, 2 and 10 hours ago, so newest-first gives b, c, a,
    // which is not alphabetical order.
    for (const auto& [name, hoursAgo] : { std::pair { "crash_a.log", 30 }, std::pair { "crash_b.log", 2 }, std::pair { "crash_c.log", 10 } })
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText ("x");
        file.setLastModificationTime (now - juce::RelativeTime::hours (hoursAgo));
    }
    // This file lacks the crash_ prefix and the next entry is a directory, so neither may be
    // listed.
    folder.getChildFile ("debug_x.log").replaceWithText ("not a crash");
    folder.getChildFile ("crash_dir.log").createDirectory();

    juce::StringArray names;
    for (const auto& file : CrashHandler::getPreviousCrashLogs())
        names.add (file.getFileName());

    EXPECT_EQ (names, juce::StringArray ({ "crash_b.log", "crash_c.log", "crash_a.log" }));
}
TEST (CrashLogs, TheHandFormattedTimeMatchesTheCalendar)
{
    // Leap days, year ends, the epoch and offsets both ways, against the C library.
    const std::pair<std::time_t, long> cases[] = { { 0, 0 }, { 951782400, 0 }, { 951868799, 3600 }, { 1704067199, -18000 }, { 1709164800, 19800 }, { 4107542399, 50400 }, { 1798675200, -43200 } };

    for (const auto& [utc, offset] : cases)
    {
        // The expected text is the UTC calendar time of utc plus offset, so formatLocalTime must
        // apply the offset exactly this way.
        const auto shifted = utc + offset;
        std::tm calendar {};
        gmtime_r (&shifted, &calendar);
        char expected[32];
        std::strftime (expected, sizeof (expected), "%Y-%m-%d %H:%M:%S", &calendar);

        // 19 characters for "YYYY-MM-DD HH:MM:SS" plus the terminating null.
        char actual[20];
        CrashHandler::formatLocalTime (utc, offset, actual);
        EXPECT_STREQ (actual, expected) << "at " << utc << " with offset " << offset;
    }
}
} // namespace
