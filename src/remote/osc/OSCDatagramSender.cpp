/*
 * Opens one non-blocking datagram socket for sending only, trying IPv6 with dual-stack delivery
 * first and plain IPv4 second. If both fail, the handle stays -1 and every send returns false. The
 * family that was chosen decides how toSocketAddress encodes each destination.
 */
#include "remote/osc/OSCDatagramSender.h"

#include <netinet/in.h>
#include <unistd.h>

OSCDatagramSender::OSCDatagramSender()
{
    if ((handle = ::socket (AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) >= 0)
    {
        const int off = 0;
        ::setsockopt (handle, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof (off));
        family = AF_INET6;
    }
    else if ((handle = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) >= 0)
    {
        family = AF_INET;
    }
}

OSCDatagramSender::~OSCDatagramSender()
{
    if (handle >= 0)
        ::close (handle);
}

bool OSCDatagramSender::send (const OSCEndpoint& destination, const void* data, size_t size) const noexcept
{
    if (handle < 0)
        return false;

    sockaddr_storage address;
    const auto length = destination.toSocketAddress (address, family);
    return length > 0 && ::sendto (handle, data, size, MSG_NOSIGNAL, (const sockaddr*) &address, length) == (ssize_t) size;
}
