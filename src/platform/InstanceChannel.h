#pragma once

#include <juce_events/juce_events.h>

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <thread>

/** Keeps to one instance per user session. The first start holds a lock and
    listens on a private Unix socket beside it; a later start hands its file (or
    none) through the socket and ends. The lock is the kernel's, so a socket left by
    a crashed instance is known as stale and replaced.
*/
class InstanceChannel final
{
public:
    /** The socket and its lock live in `folder`; only processes of `allowedUser`
        are talked to, on either end. */
    explicit InstanceChannel (const juce::File& folder, uid_t allowedUser = ::geteuid());
    ~InstanceChannel();

    /** $XDG_RUNTIME_DIR, or a private folder in /tmp when the session has none. */
    static juce::File getDefaultFolder();

    enum class Claim
    {
        claimed,
        heldElsewhere,
        unavailable
    };

    /** Makes this process the holder, unless a live instance already is. */
    Claim claim();

    /** Sends `file` (juce::File() for none) to the holder; true once it answered. */
    bool handOver (const juce::File& file);

    enum class Outcome
    {
        claimed,
        handedOver,
        noAnswer,
        unavailable
    };

    /** The start's choice, retried for a moment while a holder starts or quits. */
    Outcome claimOrHandOver (const juce::File& file);

    /** Takes hand-overs on a thread of its own, after claim() succeeded. */
    void startListening();

    /** [message thread] A later start's file, or juce::File() when it gave none. */
    std::function<void (const juce::File&)> onHandOver;
    /** [message thread] A connection from another user, turned away unheard. */
    std::function<void (uid_t)> onRefusedPeer;

    juce::File getSocketFile() const { return folder.getChildFile ("audio-corvane.socket"); }
    bool replacedStaleSocket() const noexcept { return staleSocketReplaced; }
    /** Why the channel is unavailable. */
    const juce::String& getProblem() const noexcept { return problem; }

private:
    enum class Delivery
    {
        answered,
        nobodyListening,
        noAnswer
    };

    Delivery deliver (const juce::File& file);
    bool prepareFolder();
    void listen();
    void serve (int connection);
    void post (std::function<void (InstanceChannel&)> call);

    juce::File folder;
    uid_t allowedUser;
    int lockFd = -1;
    int listenFd = -1;
    int wakeFds[2] = { -1, -1 };
    std::thread listener;
    bool staleSocketReplaced = false;
    juce::String problem;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (InstanceChannel)
};
