/*
 * Decides which requests the server answers, by checking the Host header against this machine's
 * names and addresses. The list is read again at most every 5 seconds, unless a fixed list was
 * given. isAllowedHost needs the exact bound-port suffix, unwraps bracketed IPv6, rejects
 * malformed names and then compares without case. The static helpers check Origin against Host and
 * pull one cookie out of a Cookie header.
 */
#include "remote/web/WebRequestGate.h"

WebRequestGate::WebRequestGate (int boundPort)
    : port (boundPort), names (readMachineNames()), lastRead (juce::Time::getMillisecondCounter())
{
}

WebRequestGate::WebRequestGate (int boundPort, juce::StringArray namesToUse)
    : port (boundPort), names (std::move (namesToUse)), fromSystem (false)
{
}

juce::StringArray WebRequestGate::readMachineNames()
{
    juce::StringArray list { "localhost", "127.0.0.1", "::1" };
    const auto host = juce::SystemStats::getComputerName();

    if (host.isNotEmpty())
        list.add (host + ".local");

    // The argument true includes IPv6 addresses, which are stored without brackets to match the
    // unwrapped Host.
    for (const auto& address : juce::IPAddress::getAllAddresses (true))
        list.addIfNotAlreadyThere (address.toString());

    return list;
}

bool WebRequestGate::isAllowedHost (const std::string& hostHeader)
{
    const auto host = juce::String::fromUTF8 (hostHeader.data(), (int) hostHeader.size());
    const auto suffix = ":" + juce::String (port);

    // Browsers leave the port out only for port 80, which is never ours.
    if (! host.endsWith (suffix))
        return false;

    auto name = host.dropLastCharacters (suffix.length());

    // Example on 8080: "[::1]:8080" gives "::1"; "::1:8080" leaves "::1" unbracketed with a colon,
    // so it is rejected.
    if (name.startsWith ("[") && name.endsWith ("]"))
        name = name.substring (1, name.length() - 1);
    else if (name.containsChar (':'))
        return false;

    if (name.isEmpty() || name.containsAnyOf (" \t\r\n/@"))
        return false;

    // The unsigned subtraction stays correct across the counter's wraparound.
    if (fromSystem && juce::Time::getMillisecondCounter() - lastRead > 5000)
    {
        names = readMachineNames();
        lastRead = juce::Time::getMillisecondCounter();
    }

    return names.contains (name, true);
}

bool WebRequestGate::originMatchesHost (const std::string& origin, const std::string& host)
{
    if (origin.empty())
        return true;

    return juce::String ("http://" + host).equalsIgnoreCase (juce::String::fromUTF8 (origin.data(), (int) origin.size()));
}

std::string WebRequestGate::cookieValue (const std::string& header, const std::string& name)
{
    for (auto cookie : juce::StringArray::fromTokens (juce::String::fromUTF8 (header.data(), (int) header.size()), ";", {}))
    {
        // The parts are trimmed, and the name must match exactly with case; with no match, an
        // empty string is returned.
        cookie = cookie.trim();

        if (cookie.upToFirstOccurrenceOf ("=", false, false) == juce::String (name))
            return cookie.fromFirstOccurrenceOf ("=", false, false).toStdString();
    }

    return {};
}
