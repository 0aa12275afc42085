#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>
#include <string>

/** The answer to one hand-over, on its way from the message thread to the
    channel's listener. It comes through a pipe, so that the listener waits for it
    and for its own stop at once. Whichever side comes first decides: the message
    thread takes the file, or the listener gives up on it, and then a late message
    thread leaves the file alone.
*/
class HandOverAnswer final
{
public:
    HandOverAnswer();
    ~HandOverAnswer();

    bool isOpen() const noexcept { return fds[0] >= 0; }

    /** [message thread] True while the file is still wanted; answer() follows. */
    bool take();
    /** [message thread] "ok" for an empty reason, else "error: <reason>". */
    void answer (const juce::String& reason);

    /** [listener] The answer, waited for up to `timeoutMs`; after that, why the
        file was not taken. Nothing when `stopFd` became readable first. */
    std::optional<std::string> waitFor (int stopFd, int timeoutMs);

    /** "ok", or "error: " and the reason on one line, cut to maxBytes with its line end. */
    static std::string format (const juce::String& reason);
    static constexpr int maxBytes = 1024;

private:
    bool decide (int outcome);

    static constexpr int waiting = 0, taken = 1, givenUp = 2;
    std::atomic<int> state { waiting };
    int fds[2] = { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE (HandOverAnswer)
};
