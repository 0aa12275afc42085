/*
 * Writes a crash log when the process receives SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL. install
 * runs beforehand in normal code and stores what the signal handler needs (log path, version text,
 * UTC offset) in fixed buffers and plain values, so the handler never has to build or allocate
 * strings. The handler lets a single thread write the log, then restores the default action and
 * raises the signal again, so the process still ends by that signal. getPreviousCrashLogs lists
 * earlier logs from the same folder, newest first.
 */
#include "diagnostics/CrashHandler.h"

#include "platform/AlternateSignalStack.h"
#include "platform/BundleInfo.h"
#include "platform/LogsFolder.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// Fixed-size buffers filled by install and read by the handler; copyInto truncates, so a longer
// path keeps only its first 1023 bytes.
char crashLogPathBuffer[1024] = {};
char appVersionBuffer[64] = {};
// The local time offset captured at install; a change of offset later in the session does not
// reach the crash timestamp.
long utcOffsetSeconds = 0;

/** The kernel id of the thread writing the log; 0 while none is. */
std::atomic<long> writingThread { 0 };
// The atomic is used inside the signal handler, where only lock-free atomics can be relied on.
static_assert (std::atomic<long>::is_always_lock_free);

void copyInto (char* buffer, size_t size, const juce::String& text)
{
    // strncpy leaves the buffer unterminated when the text fills it, so the last byte is set to 0
    // explicitly.
    std::strncpy (buffer, text.toRawUTF8(), size - 1);
    buffer[size - 1] = 0;
}

void writeText (int fd, const char* text) noexcept
{
    auto remaining = std::strlen (text);

    // write may accept fewer bytes than asked, hence the loop; an error or a zero-byte write ends
    // it and the rest of the text is dropped.
    while (remaining > 0)
    {
        const auto written = ::write (fd, text, remaining);

        if (written <= 0)
            return;

        text += written;
        remaining -= (size_t) written;
    }
}

/** Appends value with at least `digits` digits, zero-padded; no allocation. */
char* appendNumber (char* out, int value, int digits) noexcept
{
    char reversed[16];
    int count = 0;

    // The do-while gives 0 one digit. Example: value 7 with 2 digits gives "07", and 123 with 2
    // digits gives "123"; count stops at 15 so reversed never overflows.
    do
    {
        reversed[count++] = (char) ('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 15);

    while (count < digits)
        reversed[count++] = '0';

    while (count > 0)
        *out++ = reversed[--count];

    return out;
}

// The two signal switches below cover exactly these five signals.
constexpr int fatalSignals[] = { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL };
} // namespace

CrashHandler& CrashHandler::getInstance()
{
    static CrashHandler instance;
    return instance;
}

juce::File CrashHandler::getCrashLogDirectory()
{
    return LogsFolder::get();
}

const char* CrashHandler::getSignalName (int signal) noexcept
{
    switch (signal)
    {
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        case SIGFPE: return "SIGFPE";
        case SIGBUS: return "SIGBUS";
        case SIGSEGV: return "SIGSEGV";
        default: return "UNKNOWN";
    }
}

const char* CrashHandler::getSignalDescription (int signal) noexcept
{
    switch (signal)
    {
        case SIGILL: return "Illegal instruction";
        case SIGABRT: return "Abort signal (assertion failure or abort() called)";
        case SIGFPE: return "Floating point exception (division by zero, etc.)";
        case SIGBUS: return "Bus error (misaligned memory access)";
        case SIGSEGV: return "Segmentation fault (invalid memory access)";
        default: return "Unknown signal";
    }
}

void CrashHandler::install()
{
    const auto folder = getCrashLogDirectory();

    if (! folder.isDirectory())
        folder.createDirectory();

    // The process id keeps apart two instances that start in the same second.
    const auto name = "crash_" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H%M%S") + "_" + juce::String ((int) ::getpid()) + ".log";
    // The path is fixed at install, while the file itself is created only by the handler.
    crashLogPath = folder.getChildFile (name).getFullPathName();
    copyInto (crashLogPathBuffer, sizeof (crashLogPathBuffer), crashLogPath);
    // The version is copied now so that the handler can read it from a plain buffer.
    copyInto (appVersionBuffer, sizeof (appVersionBuffer), BundleInfo::getShortVersion ("unknown"));

    // glibc loads and allocates on the first backtrace; inside a crash in the
    // allocator that would hang instead of dying, so it happens here, once.
    void* warmUp[4];
    ::backtrace (warmUp, 4);

    // The offset is taken now: localtime_r takes a lock and may read files.
    const auto now = std::time (nullptr);
    std::tm local {};
    localtime_r (&now, &local);
    utcOffsetSeconds = local.tm_gmtoff;

    // Runs for the installing thread before the handlers are registered; SA_ONSTACK makes the
    // handler use a thread's alternate signal stack when one is set up.
    prepareThread();

    struct sigaction action
    {
    };
    action.sa_handler = signalHandler;
    sigemptyset (&action.sa_mask);
    // SA_NODEFER lets a fault inside the handler come back to it, which then exits.
    action.sa_flags = SA_ONSTACK | SA_NODEFER;

    for (const auto signal : fatalSignals)
        ::sigaction (signal, &action, nullptr);

    // installed is set only after every handler is registered.
    installed = true;
}

void CrashHandler::prepareThread()
{
    AlternateSignalStack::prepareThisThread();
}

// out holds "YYYY-MM-DD HH:MM:SS": 19 characters plus the terminating 0, hence 20.
void CrashHandler::formatLocalTime (std::time_t utcSeconds, long offsetSeconds, char (&out)[20]) noexcept
{
    const auto t = (long long) utcSeconds + offsetSeconds;
    auto days = t / 86400;
    auto seconds = t % 86400;

    // Division truncates toward zero, so a negative time has its remainder moved into range: t =
    // -1 gives day -1 and 86399 seconds, the last second of the day before the epoch.
    if (seconds < 0)
    {
        seconds += 86400;
        --days;
    }

    // Civil date from a day count since 1970-01-01 (proleptic Gregorian calendar).
    const auto z = days + 719468;
    // era is rounded down for negative day counts, where plain integer division would round toward
    // zero.
    const auto era = (z >= 0 ? z : z - 146096) / 146097;
    const auto dayOfEra = z - era * 146097;
    const auto yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const auto dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const auto shiftedMonth = (5 * dayOfYear + 2) / 153;
    const auto day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    // Example: day 0 gives dayOfEra 135080, yearOfEra 369 and dayOfYear 306, so shiftedMonth 10
    // yields month 1, day 1 and year 369 + 1600 + 1 = 1970. Months count from March, so January
    // and February fall in the next year.
    const auto month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const auto year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    auto* p = out;
    p = appendNumber (p, (int) year, 4);
    *p++ = '-';
    p = appendNumber (p, (int) month, 2);
    *p++ = '-';
    p = appendNumber (p, (int) day, 2);
    *p++ = ' ';
    p = appendNumber (p, (int) (seconds / 3600), 2);
    *p++ = ':';
    p = appendNumber (p, (int) (seconds / 60 % 60), 2);
    *p++ = ':';
    p = appendNumber (p, (int) (seconds % 60), 2);
    *p = 0;
}

void CrashHandler::signalHandler (int signal)
{
    // The writer slot is claimed by swapping 0 for this thread's kernel id; when that fails, idle
    // holds the id of the thread already writing.
    const auto self = (long) ::syscall (SYS_gettid);
    long idle = 0;

    if (! writingThread.compare_exchange_strong (idle, self))
    {
        // A fault while this thread writes the log: nothing more can be trusted.
        if (idle == self)
            ::_exit (128 + signal);

        // Another thread writes the log and then ends the process; ending it here
        // would cut that log short.
        for (;;)
        {
            const timespec pauseFor { 1, 0 };
            ::nanosleep (&pauseFor, nullptr);
        }
    }

    // If the file cannot be opened, the same text goes to standard error instead.
    auto fd = ::open (crashLogPathBuffer, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto toFile = fd >= 0;

    if (! toFile)
        fd = STDERR_FILENO;

    char timestamp[20];
    // Uses the offset captured at install instead of calling localtime_r here.
    formatLocalTime (std::time (nullptr), utcOffsetSeconds, timestamp);

    writeText (fd, "=== AUDIO CORVANE CRASH LOG ===\n\n");
    writeText (fd, "Timestamp: ");
    writeText (fd, timestamp);
    writeText (fd, "\n");
    writeText (fd, "Version: ");
    writeText (fd, appVersionBuffer);
    writeText (fd, "\n\n");
    writeText (fd, "Signal: ");
    writeText (fd, getSignalName (signal));
    writeText (fd, " - ");
    writeText (fd, getSignalDescription (signal));
    writeText (fd, "\n\n");
    writeText (fd, "Stack trace:\n");

    void* frames[128];
    // At most 128 frames; backtrace_symbols_fd writes the symbols straight to the descriptor
    // without allocating a result array.
    const auto count = ::backtrace (frames, 128);

    if (count > 0)
        ::backtrace_symbols_fd (frames, count, fd);
    else
        writeText (fd, "  (unable to capture stack trace)\n");

    writeText (fd, "\n");
    writeText (fd, "=== END CRASH LOG ===\n");
    writeText (fd, "\nCrash log saved to: ");
    writeText (fd, crashLogPathBuffer);
    writeText (fd, "\n");

    // fsync pushes the log to disk before the process goes down.
    if (toFile)
    {
        ::fsync (fd);
        ::close (fd);
    }

    // The default action is restored before raising; because SA_NODEFER keeps the signal unblocked
    // inside the handler, the raised signal takes effect at once and ends the process with that
    // signal.
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset (&fallback.sa_mask);
    ::sigaction (signal, &fallback, nullptr);
    ::raise (signal);
}

juce::Array<juce::File> CrashHandler::getPreviousCrashLogs()
{
    const auto folder = getCrashLogDirectory();

    if (! folder.isDirectory())
        return {};

    // Only files matching crash_*.log directly in the folder are listed, newest first by
    // modification time; a missing folder gives an empty array.
    auto logs = folder.findChildFiles (juce::File::findFiles, false, "crash_*.log");

    std::sort (logs.begin(), logs.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getLastModificationTime() > b.getLastModificationTime(); });

    return logs;
}
