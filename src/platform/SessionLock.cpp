#include "platform/SessionLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
// A holder writes its id just after taking the lock; a start that meets the lock
// in between waits this long for it.
constexpr int holderIdWaitMs = 1000;
} // namespace

SessionLock::SessionLock (const juce::File& sessionFileToHold)
    : sessionFile (sessionFileToHold)
{
}

SessionLock::~SessionLock()
{
    // The file stays: removing it would let a start lock a file that is no longer
    // the one the next start opens.
    if (fd >= 0)
        close (fd);
}

juce::File SessionLock::getLockFile() const
{
    return sessionFile.getSiblingFile (sessionFile.getFileName() + ".lock");
}

SessionLock::Claim SessionLock::claim()
{
    jassert (fd < 0);

    const auto path = getLockFile().getFullPathName();
    // Close-on-exec: a program the app starts must not keep the session after it quit.
    const int lock = open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (lock < 0)
    {
        problem = "cannot open " + path + ": " + juce::String (std::strerror (errno));
        return Claim::unavailable;
    }

    if (flock (lock, LOCK_EX | LOCK_NB) != 0)
    {
        const auto error = errno;

        if (error == EWOULDBLOCK)
            holder = readHolder (lock);
        else
            problem = "cannot lock " + path + ": " + juce::String (std::strerror (error));

        close (lock);
        return error == EWOULDBLOCK ? Claim::inUse : Claim::unavailable;
    }

    const auto id = juce::String ((int) getpid()) + "\n";

    // Only the message to a later start needs the id; the lock holds without it.
    if (ftruncate (lock, 0) == 0)
    {
        [[maybe_unused]] const auto written = pwrite (lock, id.toRawUTF8(), (size_t) id.length(), 0);
    }

    fd = lock;
    return Claim::held;
}

pid_t SessionLock::readHolder (int lock) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) holderIdWaitMs;

    for (;;)
    {
        char text[24] {};
        const auto got = pread (lock, text, sizeof (text) - 1, 0);

        if (got > 0 && text[got - 1] == '\n')
            if (const auto id = std::atoi (text); id > 0)
                return (pid_t) id;

        if (juce::Time::getMillisecondCounter() > deadline)
            return 0;

        juce::Thread::sleep (20);
    }
}
