#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** Holds a session file for this process, so that no second instance writes over
    it. The kernel's lock sits on a sidecar ("<file>.lock", mode 0600, holding the
    holder's process id), since the session file itself is replaced by a rename on
    every save. The lock ends with the object or the process, however it ends.
*/
class SessionLock final
{
public:
    explicit SessionLock (const juce::File& sessionFile);
    ~SessionLock();

    enum class Claim
    {
        held,
        inUse,
        unavailable
    };

    Claim claim();

    juce::File getLockFile() const;
    /** The process that holds the session, after claim() found it in use; 0 when unknown. */
    pid_t getHolder() const noexcept { return holder; }
    /** Why the lock is unavailable. */
    const juce::String& getProblem() const noexcept { return problem; }

private:
    pid_t readHolder (int fd) const;

    juce::File sessionFile;
    int fd = -1;
    pid_t holder = 0;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (SessionLock)
};
