#include "diagnostics/CrashHandler.h"

#include "platform/BundleInfo.h"
#include "platform/LogsFolder.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
char crashLogPathBuffer[1024] = {};
char appVersionBuffer[64] = {};

void copyInto (char* buffer, size_t size, const juce::String& text)
{
    std::strncpy (buffer, text.toRawUTF8(), size - 1);
    buffer[size - 1] = 0;
}

void writeText (int fd, const char* text) noexcept
{
    auto remaining = std::strlen (text);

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

void formatTimestamp (char (&buffer)[64]) noexcept
{
    const auto now = std::time (nullptr);
    std::tm local {};
    localtime_r (&now, &local);

    auto* p = buffer;
    p = appendNumber (p, local.tm_year + 1900, 4);
    *p++ = '-';
    p = appendNumber (p, local.tm_mon + 1, 2);
    *p++ = '-';
    p = appendNumber (p, local.tm_mday, 2);
    *p++ = ' ';
    p = appendNumber (p, local.tm_hour, 2);
    *p++ = ':';
    p = appendNumber (p, local.tm_min, 2);
    *p++ = ':';
    p = appendNumber (p, local.tm_sec, 2);
    *p = 0;
}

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

    const auto name = "crash_" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H%M%S") + ".log";
    crashLogPath = folder.getChildFile (name).getFullPathName();
    copyInto (crashLogPathBuffer, sizeof (crashLogPathBuffer), crashLogPath);
    copyInto (appVersionBuffer, sizeof (appVersionBuffer), BundleInfo::getShortVersion ("unknown"));

    // glibc loads and allocates on the first backtrace; inside a crash in the
    // allocator that would hang instead of dying, so it happens here, once.
    void* warmUp[4];
    ::backtrace (warmUp, 4);

    for (const auto signal : fatalSignals)
        std::signal (signal, signalHandler);

    installed = true;
}

void CrashHandler::signalHandler (int signal)
{
    static volatile std::sig_atomic_t handlerEntered = 0;

    if (handlerEntered != 0)
        ::_exit (128 + signal);

    handlerEntered = 1;

    auto fd = ::open (crashLogPathBuffer, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto toFile = fd >= 0;

    if (! toFile)
        fd = STDERR_FILENO;

    char timestamp[64];
    formatTimestamp (timestamp);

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

    if (toFile)
    {
        ::fsync (fd);
        ::close (fd);
    }

    std::signal (signal, SIG_DFL);
    std::raise (signal);
}

juce::Array<juce::File> CrashHandler::getPreviousCrashLogs()
{
    const auto folder = getCrashLogDirectory();

    if (! folder.isDirectory())
        return {};

    auto logs = folder.findChildFiles (juce::File::findFiles, false, "crash_*.log");

    std::sort (logs.begin(), logs.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getLastModificationTime() > b.getLastModificationTime(); });

    return logs;
}
