#pragma once

#include <juce_events/juce_events.h>

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

/** Keeps to one instance per session (SessionName) of a user. The first start
    holds a lock and listens on a private Unix socket beside it, both named after
    the session; a later start hands its file (or none) through the socket and is
    told whether it was opened. The lock is the kernel's, so a socket left by a
    crashed instance is known as stale and replaced.
*/
class InstanceChannel final
{
public:
    /** The socket and its lock live in `folder`, which must be private to this
        user; only processes of `allowedUser` are talked to, on either end. */
    explicit InstanceChannel (const juce::File& folder, uid_t allowedUser = ::geteuid());
    ~InstanceChannel();

    /** RuntimeFolder::choose(). */
    static juce::File getDefaultFolder();

    enum class Claim
    {
        claimed,
        heldElsewhere,
        unavailable
    };

    /** Makes this process the holder, unless a live instance already is. */
    Claim claim();

    /** Sends `file` (juce::File() for none) to the holder; true once it answered
        that it opened it. When it answered why not, getProblem() holds the reason. */
    bool handOver (const juce::File& file);

    enum class Outcome
    {
        claimed,
        handedOver,
        /** The holder could not open the file; getProblem() says why. */
        refused,
        noAnswer,
        unavailable
    };

    /** The start's choice, retried for a moment while a holder starts or quits. */
    Outcome claimOrHandOver (const juce::File& file);

    /** Takes hand-overs on a thread of its own, after claim() succeeded. */
    void startListening();

    /** [message thread] A later start's file, or juce::File() when it gave none.
        Returns why the file was not opened, or nothing once it was (parsed, checked
        and applied); that is the later start's answer. */
    std::function<juce::String (const juce::File&)> onHandOver;
    /** [message thread] A connection from another user, turned away unheard. */
    std::function<void (uid_t)> onRefusedPeer;

    /** How long the listener waits for the message thread's answer; then it answers
        that the instance is busy, and the file is not opened later either. Set
        before startListening(). */
    int answerWaitMs = 10000;

    juce::File getSocketFile() const { return folder.getChildFile (sessionName + ".socket"); }
    juce::File getLockFile() const { return folder.getChildFile (sessionName + ".lock"); }
    bool replacedStaleSocket() const noexcept { return staleSocketReplaced; }
    /** Why the channel is unavailable, or why the holder did not open a file. */
    const juce::String& getProblem() const noexcept { return problem; }

private:
    enum class Delivery
    {
        answered,
        refused,
        nobodyListening,
        noAnswer
    };

    Delivery deliver (const juce::File& file);
    void listen();
    void serve (int connection);
    /** The answer to a hand-over of `file`, or nothing when the channel is stopping. */
    std::optional<std::string> awaitAnswer (const juce::File& file);
    void post (std::function<void (InstanceChannel&)> call);

    juce::File folder;
    juce::String sessionName;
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
