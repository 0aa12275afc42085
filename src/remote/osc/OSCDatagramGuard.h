#pragma once

#include "remote/RemoteMessage.h"
#include "remote/osc/OSCEndpoint.h"

#include <functional>
#include <memory>

/** Owns the listening socket and stands between the network and everything that reads
    OSC: each datagram is decoded here (see OSCDatagramCodec) and every message is
    handed, with its sender, to onMessage on the message thread. Nothing else
    listens, so no other port reaches a parser.
    The socket takes IPv4 and IPv6 when the system has IPv6; it is bound without
    address reuse, so a taken port fails. Start and stop on the message thread.
*/
class OSCDatagramGuard final : private juce::Thread
{
public:
    OSCDatagramGuard();
    ~OSCDatagramGuard() override;

    /** Each message of a well-formed datagram, in order, with the address and port it
        came from. [message thread] */
    std::function<void (const RemoteMessage& message, const OSCEndpoint& sender)> onMessage;

    /** Called on the reading thread each time a datagram's messages have been posted
        for onMessage, before they are handled. Set it before starting. */
    std::function<void()> onPosted;

    /** Binds the public port and hands decoded messages to onMessage. */
    bool startDelivering (int publicPort, bool loopbackOnly = false);
    void stop();

    /** The port bound (useful when 0 asked the system to choose), or 0 when stopped. */
    int getBoundPort() const noexcept { return boundPort; }

    /** Sends from the listening socket, so a client's answers come from the port it
        sent to. False when stopped or the send failed. */
    bool sendTo (const OSCEndpoint& destination, const void* data, size_t size) const;

    /** Whether the bytes are one OSC message or bundle that can be read safely. */
    static bool isWellFormed (const void* data, size_t size);

private:
    bool bind (int port, bool loopbackOnly);
    void run() override;
    void deliver (const char* data, size_t size, const sockaddr_storage& from);

    int handle = -1;
    int family = 0;
    int boundPort = 0;
    /** Posted messages arrive only while the run that read them is still current. */
    std::shared_ptr<bool> current;

    JUCE_DECLARE_NON_COPYABLE (OSCDatagramGuard)
};
