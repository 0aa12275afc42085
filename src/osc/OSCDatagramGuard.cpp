/*
 * Checks each UDP datagram arriving on the public OSC port against the OSC wire format, and relays
 * only well-formed ones to the loopback port of the framework's receiver. A worker thread owns the
 * public socket and polls every 100 ms so that stop can end it. packet walks bundles recursively,
 * and message walks one message's address, type tags and arguments with a bounds-checked Reader
 * cursor.
 */
#include "osc/OSCDatagramGuard.h"

#include "diagnostics/CrashHandler.h"

#include <cstring>
#include <sys/socket.h>

namespace
{
struct Reader
{
    const char* data;
    size_t size;
    size_t position = 0;

    // skip and int32 never move position past size, so this subtraction cannot wrap.
    size_t left() const noexcept { return size - position; }

    /** An OSC string: NUL-terminated, valid UTF-8, padded to a multiple of four. */
    bool string (char firstMustBe = 0)
    {
        const auto* start = data + position;
        const auto* end = static_cast<const char*> (std::memchr (start, 0, left()));

        if (end == nullptr)
            return false;

        const auto length = (size_t) (end - start);

        if (firstMustBe != 0 && (length == 0 || start[0] != firstMustBe))
            return false;

        if (! juce::CharPointer_UTF8::isValidString (start, (int) length))
            return false;

        // Padding counts the terminating NUL: "/ping" (5 bytes) takes 8, and "/abc" (4 bytes) also
        // takes 8.
        return skip ((length + 4) & ~(size_t) 3);
    }

    bool skip (size_t count)
    {
        if (count > left())
            return false;

        position += count;
        return true;
    }

    bool int32 (int32_t& value)
    {
        if (left() < 4)
            return false;

        const auto* p = reinterpret_cast<const unsigned char*> (data + position);
        // Read big-endian, the byte order OSC uses for integers.
        value = (int32_t) (((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | (uint32_t) p[3]);
        position += 4;
        return true;
    }
};

bool message (Reader& r)
{
    if (! r.string ('/'))
        return false;

    if (r.left() == 0)
        return true; // no type tags: no arguments

    const auto tagsStart = r.position;

    if (! r.string (','))
        return false;

    // The tag string was already checked to end in a NUL inside the data, so this walk stops
    // there. The tags begin after the comma.
    for (auto* tag = r.data + tagsStart + 1; *tag != 0; ++tag)
    {
        switch (*tag)
        {
            case 'i':
            case 'f':
            case 'c':
            case 'r':
            case 'm':
                if (! r.skip (4))
                    return false;
                break;
            case 'h':
            case 't':
            case 'd':
                if (! r.skip (8))
                    return false;
                break;
            case 's':
            case 'S':
                if (! r.string())
                    return false;
                break;
            case 'b':
            {
                int32_t length = 0;
                // A blob's bytes are padded to four, so length 5 skips 8. A negative length fails
                // before the cast to size_t.
                if (! r.int32 (length) || length < 0 || ! r.skip (((size_t) length + 3) & ~(size_t) 3))
                    return false;
                break;
            }
            case 'T':
            case 'F':
            case 'N':
            case 'I':
                break;
            default:
                return false; // arrays and unknown types are not taken
        }
    }

    // Any bytes left after the last argument reject the message.
    return r.left() == 0;
}

bool packet (const char* data, size_t size, int depth)
{
    Reader r { data, size };

    // The eight bytes compared are the "#bundle" text together with its NUL.
    if (size >= 8 && std::memcmp (data, "#bundle", 8) == 0)
    {
        // Skips the 8-byte header and the 8-byte time tag. Nesting of 16 levels or more is
        // refused, which bounds the recursion.
        if (depth >= 16 || ! r.skip (16))
            return false;

        while (r.left() > 0)
        {
            int32_t length = 0;

            // Each element needs a positive size that is a multiple of four and fits in what is
            // left. A bundle with no elements passes.
            if (! r.int32 (length) || length <= 0 || (size_t) length > r.left() || length % 4 != 0)
                return false;

            if (! packet (data + r.position, (size_t) length, depth + 1))
                return false;

            r.skip ((size_t) length);
        }

        return true;
    }

    return size % 4 == 0 && message (r);
}
} // namespace

OSCDatagramGuard::OSCDatagramGuard()
    : juce::Thread ("OSC datagram guard")
{
}

OSCDatagramGuard::~OSCDatagramGuard()
{
    stop();
}

bool OSCDatagramGuard::isWellFormed (const void* data, size_t size)
{
    return size > 0 && packet (static_cast<const char*> (data), size, 0);
}

bool OSCDatagramGuard::start (int publicPort, int relayPort)
{
    stop();

    socket = std::make_unique<juce::DatagramSocket> (false);

    // The framework marks its sockets reusable; on Linux a second reusable UDP socket
    // binds the same port and takes its datagrams, so a taken port must fail instead.
    const int off = 0;
    ::setsockopt (socket->getRawSocketHandle(), SOL_SOCKET, SO_REUSEADDR, &off, sizeof (off));

    if (! socket->bindToPort (publicPort))
    {
        socket.reset();
        return false;
    }

    relayTarget = relayPort;
    startThread();
    return true;
}

void OSCDatagramGuard::stop()
{
    signalThreadShouldExit();
    // The thread waits at most 100 ms per poll, so it sees the exit flag well within the 2 s
    // limit. The socket is released only after stopThread returns.
    stopThread (2000);
    socket.reset();
}

void OSCDatagramGuard::run()
{
    CrashHandler::prepareThread();
    // 64 KiB holds the largest UDP payload.
    juce::HeapBlock<char> buffer (65536);

    while (! threadShouldExit())
    {
        if (socket->waitUntilReady (true, 100) <= 0)
            continue;

        const auto size = socket->read (buffer, 65536, false);

        // Ill-formed datagrams are dropped without any reply.
        if (size > 0 && isWellFormed (buffer, (size_t) size))
            socket->write ("127.0.0.1", relayTarget, buffer, size);
    }
}
