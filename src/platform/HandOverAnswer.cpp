/*
 * Passes one answer line from the message thread to the listener through a nonblocking pipe, plus
 * an atomic state. The first caller of decide() wins the waiting state. take() on the message
 * thread and the listener's give-up at its deadline race for it, so exactly one of them decides
 * the file's fate.
 */
#include "platform/HandOverAnswer.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

HandOverAnswer::HandOverAnswer()
{
    // On failure both ends are set to -1, which isOpen() reports and the destructor skips.
    if (pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
        fds[0] = fds[1] = -1;
}

HandOverAnswer::~HandOverAnswer()
{
    for (const auto fd : fds)
        if (fd >= 0)
            close (fd);
}

// The exchange succeeds only from waiting, so take() and the give-up cannot both succeed.
bool HandOverAnswer::decide (int outcome)
{
    auto expected = waiting;
    return state.compare_exchange_strong (expected, outcome);
}

bool HandOverAnswer::take()
{
    return decide (taken);
}

void HandOverAnswer::answer (const juce::String& reason)
{
    const auto text = format (reason);
    // At most 1 KB into an empty pipe: one write that is never cut.
    [[maybe_unused]] const auto written = write (fds[1], text.data(), text.size());
}

std::optional<std::string> HandOverAnswer::waitFor (int stopFd, int timeoutMs)
{
    // A fixed deadline lets a poll interrupted by a signal resume with only the remaining time;
    // the unsigned difference cast to int turns negative once the deadline has passed, and jmax
    // clamps it to zero.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        pollfd entries[] = { { fds[0], POLLIN, 0 }, { stopFd, POLLIN, 0 } };
        const auto left = (int) (deadline - juce::Time::getMillisecondCounter());
        const auto result = poll (entries, 2, juce::jmax (0, left));

        if (result < 0 && errno == EINTR)
            continue;

        if (result > 0 && entries[1].revents != 0)
            return std::nullopt;

        if (result > 0 && entries[0].revents != 0)
        {
            char text[maxBytes];
            const auto got = read (fds[0], text, sizeof (text));

            if (got > 0)
                return std::string (text, (size_t) got);
        }

        // A timeout, or a readable pipe that yields no bytes, both end in the timeout message
        // below.
        break;
    }

    // For example, 15000 ms reads "15 s", while 2500 ms reads "2.5 s".
    const auto seconds = (timeoutMs % 1000 == 0 ? juce::String (timeoutMs / 1000) : juce::String (timeoutMs / 1000.0, 1)) + " s";

    // Winning here means the message thread's later take() fails and it leaves the file alone.
    // Losing means the message thread took the file but had not answered in time.
    if (decide (givenUp))
        return format ("the running instance was busy and did not take the file within " + seconds);

    return format ("the running instance did not finish opening the file within " + seconds);
}

std::string HandOverAnswer::format (const juce::String& reason)
{
    if (reason.isEmpty())
        return "ok\n";

    // Replacing CR and LF keeps the answer on one line, since the reader takes a trailing newline
    // as its end.
    auto text = ("error: " + reason.replaceCharacters ("\r\n", "  ")).toStdString();
    auto end = (size_t) maxBytes - 1;

    // The text is cut to at most maxBytes - 1 bytes, leaving room for the newline. Continuation
    // bytes look like 10xxxxxx, so the loop backs up to a lead byte and drops that whole
    // character. Example: if byte 1023 continues a character that starts at 1022, the text keeps
    // bytes 0 to 1021.
    if (text.size() > end)
    {
        // Cut where a character starts, never inside one.
        while (end > 0 && (text[end] & 0xc0) == 0x80)
            --end;

        text.resize (end);
    }

    return text + "\n";
}
