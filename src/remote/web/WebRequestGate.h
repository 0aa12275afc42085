#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Which requests the web remote serves at all: a `Host` that names this machine
    (one of its addresses, "localhost" or "<host name>.local") with the bound port,
    which stops DNS rebinding, and an `Origin`, when there is one, that is that same
    host over plain HTTP, which stops other sites' pages. The machine's names and
    addresses are read again at most every few seconds. [server thread] */
class WebRequestGate final
{
public:
    /** Reads this machine's names and addresses. */
    explicit WebRequestGate (int boundPort);
    /** A fixed list of names (host names and addresses, IPv6 without brackets), for tests. */
    WebRequestGate (int boundPort, juce::StringArray namesToUse);

    bool isAllowedHost (const std::string& host);
    /** An absent Origin passes; a present one must be "http://" + host. */
    static bool originMatchesHost (const std::string& origin, const std::string& host);

    /** The token from a Cookie header, under its cookie name. */
    static std::string cookieValue (const std::string& cookieHeader, const std::string& name);
    /** The cookie name of the token on this port, so that two instances on one machine keep theirs. */
    static std::string cookieName (int port) { return "corvane_" + std::to_string (port); }

    static juce::StringArray readMachineNames();

private:
    int port;
    juce::StringArray names;
    bool fromSystem = true;
    juce::uint32 lastRead = 0;
};
