/*
 * Turns an NSM_URL into a host and port, and turns the host into a numeric IPv4 address to send
 * to. parse accepts only the osc.udp scheme and a decimal port from 1 to 65535, and resolveAddress
 * asks the system resolver.
 */
#include "nsm/NsmUrl.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

std::optional<NsmUrl> NsmUrl::parse (const juce::String& text)
{
    const auto scheme = juce::String ("osc.udp://");

    if (! text.trim().startsWithIgnoreCase (scheme))
        return {};

    const auto rest = text.trim().substring (scheme.length()).upToFirstOccurrenceOf ("/", false, false);
    // An IPv6 literal comes in brackets: its colons are not the port's.
    const auto host = rest.startsWith ("[") ? rest.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false)
                                            : rest.upToLastOccurrenceOf (":", false, false);
    const auto portText = rest.fromLastOccurrenceOf (":", false, false);

    // The five-digit cap keeps getIntValue from overflowing: 99999 passes here and is then refused
    // by the range test below.
    if (host.isEmpty() || portText.isEmpty() || ! portText.containsOnly ("0123456789") || portText.length() > 5)
        return {};

    const auto port = portText.getIntValue();

    if (port < 1 || port > 65535)
        return {};

    return NsmUrl { host, port };
}

juce::String NsmUrl::resolveAddress() const
{
    addrinfo hints {};
    // Only IPv4 answers are requested, and only the first answer is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;

    if (getaddrinfo (host.toRawUTF8(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};

    char text[INET_ADDRSTRLEN] {};
    const auto* address = reinterpret_cast<const sockaddr_in*> (found->ai_addr);
    inet_ntop (AF_INET, &address->sin_addr, text, sizeof (text));
    freeaddrinfo (found);
    return juce::String (text);
}
