/*
 * Keeps one instance per user and session. The holder takes an exclusive flock on a lock file in a
 * private runtime folder and listens on a Unix socket beside it. A later start connects, checks
 * the peer's uid, sends one newline-ended path, half-closes, and reads one answer line. The
 * holder's listener thread serves connections one at a time, posts each request to the message
 * thread, and waits on a HandOverAnswer alongside the wake pipe. The destructor stops the
 * listener, invalidates pending posts, removes the socket and releases the lock last.
 */
#include "platform/InstanceChannel.h"

#include "platform/AlternateSignalStack.h"
#include "platform/HandOverAnswer.h"
#include "platform/RuntimeFolder.h"
#include "platform/SessionName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace
{
// The upper bound on a request, the path and its newline; anything longer is dropped without an
// answer.
constexpr int maxMessageBytes = 16384;
// Each poll inside readAll gets this much time, so a slow writer that keeps sending can take
// longer in total.
constexpr int readTimeoutMs = 2000;
// The holder answers once its window is up and the file applied, which may take a
// device's bring-up; its listener gives up on its own message thread sooner.
constexpr int answerTimeoutMs = 15000;
// The total time claimOrHandOver keeps retrying while the lock is held but nobody is listening
// yet.
constexpr int startRetryMs = 3000;

juce::String systemError()
{
    return juce::String (std::strerror (errno));
}

bool makeAddress (const juce::File& socketFile, sockaddr_un& address)
{
    const auto path = socketFile.getFullPathName().toStdString();
    address = {};
    address.sun_family = AF_UNIX;

    // sun_path must hold the path and its terminating NUL, so a path exactly as long as the field
    // is rejected.
    if (path.size() >= sizeof (address.sun_path))
        return false;

    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// SO_PEERCRED gives the uid of the process at the other end of a connected Unix socket.
bool peerIs (int fd, uid_t user)
{
    ucred credentials {};
    socklen_t length = sizeof (credentials);
    return getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == user;
}

// The same query, but reporting the uid itself, or (uid_t) -1 when it cannot be read.
uid_t peerOf (int fd)
{
    ucred credentials {};
    socklen_t length = sizeof (credentials);
    return getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 ? credentials.uid : (uid_t) -1;
}

// False on a timeout or a poll error. An interrupted poll restarts with the full timeout.
bool waitFor (int fd, short events, int timeoutMs)
{
    pollfd entry { fd, events, 0 };

    for (;;)
    {
        const auto result = poll (&entry, 1, timeoutMs);

        if (result < 0 && errno == EINTR)
            continue;

        return result > 0;
    }
}

bool sendAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        const auto sent = send (fd, data, size, MSG_NOSIGNAL);

        if (sent < 0 && errno == EINTR)
            continue;

        if (sent <= 0)
            return false;

        data += sent;
        size -= (size_t) sent;
    }

    return true;
}

/** Reads until the other end stops writing; false on a timeout or an oversized message. */
bool readAll (int fd, std::string& text, int timeoutMs, size_t limit)
{
    char buffer[4096];

    for (;;)
    {
        if (! waitFor (fd, POLLIN, timeoutMs))
            return false;

        const auto got = recv (fd, buffer, sizeof (buffer), 0);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return false;

        if (got == 0)
            return true;

        text.append (buffer, (size_t) got);

        // The limit is checked after appending, so at most one buffer past it arrives before the
        // message is rejected; success needs the peer to stop writing (recv returns 0).
        if (text.size() > limit)
            return false;
    }
}

// Closes its descriptor on scope exit, so every early return in deliver and serve releases the
// connection.
struct Descriptor
{
    explicit Descriptor (int f)
        : fd (f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            close (fd);
    }
    int fd;
    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};
} // namespace

InstanceChannel::InstanceChannel (const juce::File& folderToUse, uid_t allowedUserToUse)
    : folder (folderToUse), sessionName (SessionName::get()), allowedUser (allowedUserToUse)
{
}

InstanceChannel::~InstanceChannel()
{
    // The stop byte wakes both listen's poll and any HandOverAnswer::waitFor in progress, since
    // both watch wakeFds[0]; alive is cleared only after the join, so calls the listener posted
    // before stopping are dropped when they run.
    if (listener.joinable())
    {
        const char stop = 0;
        [[maybe_unused]] const auto written = write (wakeFds[1], &stop, 1);
        listener.join();
    }

    *alive = false;

    for (const auto fd : wakeFds)
        if (fd >= 0)
            close (fd);

    if (listenFd >= 0)
    {
        close (listenFd);
        // Removed while the lock is still held, so no newer holder's socket goes.
        unlink (getSocketFile().getFullPathName().toRawUTF8());
    }

    // Closing the lock descriptor releases the flock, last of all, so a new holder can claim only
    // after this socket is gone.
    if (lockFd >= 0)
        close (lockFd);
}

juce::File InstanceChannel::getDefaultFolder()
{
    return RuntimeFolder::choose();
}

InstanceChannel::Claim InstanceChannel::claim()
{
    // A channel claims at most once; a second claim would leak the first lock.
    jassert (lockFd < 0);

    if (! RuntimeFolder::prepare (folder, ::geteuid(), problem))
        return Claim::unavailable;

    sockaddr_un address;

    if (! makeAddress (getSocketFile(), address))
    {
        problem = "the socket path is too long: " + getSocketFile().getFullPathName();
        return Claim::unavailable;
    }

    const auto lockPath = getLockFile().getFullPathName();
    // O_NOFOLLOW makes the open fail if the lock path is a symbolic link.
    const int lock = open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (lock < 0)
    {
        problem = "cannot open " + lockPath + ": " + systemError();
        return Claim::unavailable;
    }

    // With LOCK_NB, a lock held by another process fails at once with EWOULDBLOCK. That reports
    // heldElsewhere with an empty problem; any other error is unavailable.
    if (flock (lock, LOCK_EX | LOCK_NB) != 0)
    {
        const auto held = errno == EWOULDBLOCK;
        problem = held ? juce::String() : "cannot lock " + lockPath + ": " + systemError();
        close (lock);
        return held ? Claim::heldElsewhere : Claim::unavailable;
    }

    // With the lock free, whatever socket is there was left by an instance that died.
    if (unlink (address.sun_path) == 0)
        staleSocketReplaced = true;

    const int fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    // Any failure among socket, bind, chmod to 0600 and listen closes the socket and the lock, so
    // a failed claim holds nothing.
    if (fd < 0 || bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
        || chmod (address.sun_path, 0600) != 0 || ::listen (fd, 8) != 0)
    {
        problem = "cannot listen on " + getSocketFile().getFullPathName() + ": " + systemError();

        if (fd >= 0)
            close (fd);

        close (lock);
        return Claim::unavailable;
    }

    // The lock stays held for as long as lockFd is open, which is the life of this channel.
    lockFd = lock;
    listenFd = fd;
    return Claim::claimed;
}

InstanceChannel::Delivery InstanceChannel::deliver (const juce::File& file)
{
    sockaddr_un address;

    // An unusable path or a refused connect both read as nobody listening, the one case
    // claimOrHandOver retries.
    if (! makeAddress (getSocketFile(), address))
        return Delivery::nobodyListening;

    const Descriptor connection (socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));

    if (connection.fd < 0 || connect (connection.fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
        return Delivery::nobodyListening;

    // A socket run by someone else gets no file names of ours.
    if (! peerIs (connection.fd, allowedUser))
        return Delivery::noAnswer;

    // The line's end marks a whole message: a start that gave up sends none.
    const auto message = (file == juce::File() ? std::string() : file.getFullPathName().toStdString()) + "\n";
    std::string answer;

    // Shutting down the write side is what lets the holder's readAll see the end of the request.
    // The answer must fit in maxBytes and end in a newline.
    if (! sendAll (connection.fd, message.data(), message.size()) || shutdown (connection.fd, SHUT_WR) != 0
        || ! readAll (connection.fd, answer, answerTimeoutMs, HandOverAnswer::maxBytes) || answer.empty() || answer.back() != '\n')
        return Delivery::noAnswer;

    if (answer == "ok\n")
        return Delivery::answered;

    const std::string refusal = "error: ";

    if (answer.compare (0, refusal.size(), refusal) != 0)
        return Delivery::noAnswer;

    // Example: "error: no device\n" sets problem to "no device", which drops the prefix and the
    // newline.
    problem = juce::String::fromUTF8 (answer.data() + refusal.size(), (int) (answer.size() - refusal.size() - 1));
    return Delivery::refused;
}

bool InstanceChannel::handOver (const juce::File& file)
{
    return deliver (file) == Delivery::answered;
}

InstanceChannel::Outcome InstanceChannel::claimOrHandOver (const juce::File& file)
{
    // Only a held lock with nobody listening loops. Every 50 ms it tries claiming again, then
    // delivering, for up to startRetryMs (about 60 rounds).
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startRetryMs;

    for (;;)
    {
        switch (claim())
        {
            case Claim::claimed: return Outcome::claimed;
            case Claim::unavailable: return Outcome::unavailable;
            case Claim::heldElsewhere: break;
        }

        const auto delivery = deliver (file);

        if (delivery == Delivery::answered)
            return Outcome::handedOver;

        if (delivery == Delivery::refused)
            return Outcome::refused;

        // The holder is between taking the lock and listening, or quitting.
        if (delivery == Delivery::noAnswer || juce::Time::getMillisecondCounter() > deadline)
            return Outcome::noAnswer;

        juce::Thread::sleep (50);
    }
}

//==============================================================================
void InstanceChannel::startListening()
{
    jassert (listenFd >= 0 && ! listener.joinable());

    // Without a wake pipe no thread starts, and the destructor then skips the stop and the join.
    if (listenFd < 0 || pipe2 (wakeFds, O_CLOEXEC) != 0)
        return;

    listener = std::thread ([this]
                            { listen(); });
}

void InstanceChannel::listen()
{
    // The crash handler runs on this stack; the name, given once the thread is
    // ready, is for a look at the process's threads.
    AlternateSignalStack::prepareThisThread();
    pthread_setname_np (pthread_self(), "corvane-channel");

    for (;;)
    {
        // Watching the wake pipe beside the socket is what lets the destructor end an otherwise
        // endless poll.
        pollfd entries[] = { { listenFd, POLLIN, 0 }, { wakeFds[0], POLLIN, 0 } };

        if (poll (entries, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;

            return;
        }

        // The stop byte is never read, so a later poll would see it as well.
        if (entries[1].revents != 0)
            return;

        // A failed accept is ignored and the loop polls again. Each accepted connection is served
        // to completion on this thread before the next one.
        const int connection = accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);

        if (connection >= 0)
            serve (connection);
    }
}

void InstanceChannel::serve (int fd)
{
    const Descriptor connection (fd);

    // A refused peer gets no answer; its uid, or (uid_t) -1 when unreadable, goes to onRefusedPeer
    // on the message thread.
    if (! peerIs (fd, allowedUser))
    {
        post ([peer = peerOf (fd)] (InstanceChannel& channel)
              {
                  if (channel.onRefusedPeer)
                      channel.onRefusedPeer (peer); });
        return;
    }

    std::string message;

    // A missing newline means the start gave up mid-request, so nothing is handed over.
    if (! readAll (fd, message, readTimeoutMs, maxMessageBytes) || message.empty() || message.back() != '\n')
        return;

    // The newline is dropped; an empty path becomes an empty File, a start with no file to open.
    const auto path = juce::String::fromUTF8 (message.data(), (int) message.size() - 1);

    // Only a full path names the same file here as where it was given.
    if (path.isNotEmpty() && ! juce::File::isAbsolutePath (path))
        return;

    // While quitting the connection closes unanswered: the start sees no answer.
    if (const auto answer = awaitAnswer (path.isEmpty() ? juce::File() : juce::File (path)))
        sendAll (fd, answer->data(), answer->size());
}

std::optional<std::string> InstanceChannel::awaitAnswer (const juce::File& file)
{
    // The answer object is shared, so the posted call can still use it after this listener has
    // stopped waiting.
    const auto pending = std::make_shared<HandOverAnswer>();

    if (! pending->isOpen())
        return HandOverAnswer::format ("the running instance cannot take files: " + systemError());

    // take() fails once the listener has given up, so a late message thread neither opens the file
    // nor writes to the pipe. With no onHandOver, the empty reason answers "ok".
    post ([pending, file] (InstanceChannel& channel)
          {
              if (pending->take())
                  pending->answer (channel.onHandOver ? channel.onHandOver (file) : juce::String()); });

    // The stop byte stays in its pipe, for listen() to see as well.
    return pending->waitFor (wakeFds[0], answerWaitMs);
}

// The alive copy lets a call that runs after the channel is destroyed see false and skip touching
// this.
void InstanceChannel::post (std::function<void (InstanceChannel&)> call)
{
    juce::MessageManager::callAsync ([this, living = alive, call = std::move (call)]
                                     {
                                         if (*living)
                                             call (*this); });
}
