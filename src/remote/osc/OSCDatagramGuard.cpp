/*
 * Runs a reading thread over one non-blocking UDP socket. startDelivering binds the socket and
 * starts the thread, which polls and receives each datagram into a 64 KiB buffer. deliver then
 * decodes the datagram and posts its messages to the message thread for onMessage. A shared flag
 * is replaced on each start and cleared by stop, so callbacks posted by an earlier run do nothing
 * once that run has ended. sendTo reuses the same socket and its family, so replies leave from the
 * bound port.
 */
#include "remote/osc/OSCDatagramGuard.h"

#include "diagnostics/CrashHandler.h"
#include "remote/osc/OSCDatagramCodec.h"

#include <juce_events/juce_events.h>

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

OSCDatagramGuard::OSCDatagramGuard()
    : juce::Thread ("OSC datagram guard")
{
}

OSCDatagramGuard::~OSCDatagramGuard()
{
    // Stopping here joins the reading thread and clears the current token, so callbacks already
    // posted skip onMessage.
    stop();
}

bool OSCDatagramGuard::isWellFormed (const void* data, size_t size)
{
    return OSCDatagramCodec::isWellFormed (data, size);
}

bool OSCDatagramGuard::startDelivering (int publicPort, bool loopbackOnly)
{
    // Any earlier run ends first, closing its socket and clearing its token. A failed bind
    // therefore leaves the guard stopped, with boundPort 0.
    stop();

    if (! bind (publicPort, loopbackOnly))
        return false;

    // A fresh token for this run: callbacks posted by an earlier run hold the old token, which
    // stop has set false.
    current = std::make_shared<bool> (true);
    startThread();
    return true;
}

bool OSCDatagramGuard::bind (int port, bool loopbackOnly)
{
    // Port 0 passes this check and asks the system for a free port, which getsockname reads back
    // below.
    if (port < 0 || port > 65535)
        return false;

    // One IPv6 socket that also takes IPv4 where the system has IPv6; loopback-only
    // and IPv6-less systems get a plain IPv4 socket. Replies leave from it on the
    // message thread, which must never wait for a full send buffer.
    sockaddr_storage address {};
    socklen_t length = 0;

    if (! loopbackOnly && (handle = ::socket (AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) >= 0)
    {
        // With IPV6_V6ONLY off, IPv4 senders arrive as IPv4-mapped IPv6 addresses, and
        // fromSocketAddress turns them back into plain IPv4.
        const int off = 0;
        ::setsockopt (handle, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof (off));
        auto& in6 = reinterpret_cast<sockaddr_in6&> (address);
        in6.sin6_family = AF_INET6;
        in6.sin6_addr = in6addr_any;
        in6.sin6_port = htons ((uint16_t) port);
        length = sizeof (in6);
        family = AF_INET6;
    }
    else if ((handle = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) >= 0)
    {
        auto& in = reinterpret_cast<sockaddr_in&> (address);
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl (loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
        in.sin_port = htons ((uint16_t) port);
        length = sizeof (in);
        family = AF_INET;
    }
    else
    {
        return false;
    }

    // getsockname reads back the port actually bound, which differs from the one asked for when
    // that was 0.
    if (::bind (handle, (sockaddr*) &address, length) != 0 || ::getsockname (handle, (sockaddr*) &address, &length) != 0)
    {
        ::close (handle);
        handle = -1;
        return false;
    }

    const auto bound = OSCEndpoint::fromSocketAddress (address);
    boundPort = bound ? bound->port : 0;
    return true;
}

void OSCDatagramGuard::stop()
{
    signalThreadShouldExit();
    // Waits up to two seconds; the thread checks for exit at least every 100 ms through its poll
    // timeout.
    stopThread (2000);

    if (current != nullptr)
        *current = false;

    current.reset();

    if (handle >= 0)
        ::close (handle);

    handle = -1;
    boundPort = 0;
}

bool OSCDatagramGuard::sendTo (const OSCEndpoint& destination, const void* data, size_t size) const
{
    if (handle < 0)
        return false;

    sockaddr_storage address;
    const auto length = destination.toSocketAddress (address, family);
    // A partial send counts as a failure. Length 0 means the destination cannot be expressed in
    // this socket's family, such as an IPv6 destination on an IPv4 socket.
    return length > 0 && ::sendto (handle, data, size, MSG_NOSIGNAL, (const sockaddr*) &address, length) == (ssize_t) size;
}

void OSCDatagramGuard::run()
{
    CrashHandler::prepareThread();
    // The buffer is larger than the biggest IPv4 UDP payload (65507 bytes).
    juce::HeapBlock<char> buffer (65536);

    while (! threadShouldExit())
    {
        pollfd ready { handle, POLLIN, 0 };

        // A timeout, an error or an interrupted poll loops back to check threadShouldExit.
        if (::poll (&ready, 1, 100) <= 0)
            continue;

        sockaddr_storage from {};
        socklen_t fromLength = sizeof (from);
        const auto size = ::recvfrom (handle, buffer, 65536, 0, (sockaddr*) &from, &fromLength);

        // Receive errors and empty datagrams are dropped.
        if (size <= 0)
            continue;

        deliver (buffer, (size_t) size, from);
    }
}

void OSCDatagramGuard::deliver (const char* data, size_t size, const sockaddr_storage& from)
{
    const auto sender = OSCEndpoint::fromSocketAddress (from);
    std::vector<RemoteMessage> messages;

    // Senders of unknown address families and malformed datagrams are dropped whole: nothing is
    // posted for them.
    if (! sender || ! OSCDatagramCodec::decode (data, size, messages))
        return;

    // The messages are moved into the callback and the token is copied, so the posted work needs
    // nothing from this thread. The token is checked before each message, so a stop between
    // messages halts the rest.
    juce::MessageManager::callAsync ([this, token = current, messages = std::move (messages), from = *sender]
                                     {
                                         for (const auto& message : messages)
                                             if (*token && onMessage)
                                                 onMessage (message, from); });

    if (onPosted)
        onPosted();
}
