#pragma once

#include "remote/osc/OSCEndpoint.h"

/** One UDP socket (IPv6 taking IPv4 too where the system has IPv6) that sends a
    prepared datagram to any number of destinations, allocating nothing. A failed
    send to one destination does not stop the others. [message thread]
*/
class OSCDatagramSender final
{
public:
    OSCDatagramSender();
    ~OSCDatagramSender();

    bool isOpen() const noexcept { return handle >= 0; }

    bool send (const OSCEndpoint& destination, const void* data, size_t size) const noexcept;

    /** Sends to each destination of a range (an OSCDestinationSet, say); returns how
        many sends succeeded. */
    template <typename Destinations>
    int sendToAll (const Destinations& destinations, const void* data, size_t size) const noexcept
    {
        int sent = 0;

        for (const auto& destination : destinations)
            sent += send (destination, data, size) ? 1 : 0;

        return sent;
    }

private:
    int handle = -1;
    int family = 0;

    JUCE_DECLARE_NON_COPYABLE (OSCDatagramSender)
};
