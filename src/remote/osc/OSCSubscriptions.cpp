/*
 * Keeps two fixed-size, ordered lists of subscribed endpoints, one per Kind, each entry carrying
 * an expiry time on the injected clock. Every public call except clear first drops the entries
 * whose time has come, so a lapsed client frees its slot before a new one is counted against the
 * limit.
 */
#include "remote/osc/OSCSubscriptions.h"

OSCSubscriptions::OSCSubscriptions (Clock clockToUse)
    : clock (std::move (clockToUse))
{
    // With no clock given, seconds from the high-resolution millisecond counter are used.
    if (! clock)
        clock = []
        { return juce::Time::getMillisecondCounterHiRes() / 1000.0; };
}

juce::String OSCSubscriptions::tooManyText()
{
    return "Too many subscribers (" + juce::String (maxSubscribers) + ")";
}

bool OSCSubscriptions::subscribe (Kind kind, const OSCEndpoint& client)
{
    const auto now = clock();
    auto& s = set (kind);
    s.dropExpired (now);
    auto index = s.find (client);

    if (index < 0)
    {
        if (s.size == maxSubscribers)
            return false;

        index = s.size++;
        s.clients[(size_t) index] = client;
    }

    // New or renewed, the expiry is reset: subscribing at 100.0 s keeps the client until 110.0 s,
    // when dropExpired removes it.
    s.expiry[(size_t) index] = now + lifetimeSeconds;
    return true;
}

bool OSCSubscriptions::unsubscribe (Kind kind, const OSCEndpoint& client)
{
    auto& s = set (kind);
    s.dropExpired (clock());
    const auto index = s.find (client);

    if (index < 0)
        return false;

    s.remove (index);
    return true;
}

void OSCSubscriptions::clear()
{
    state.size = 0;
    meters.size = 0;
}

OSCSubscriptions::Live OSCSubscriptions::live (Kind kind)
{
    auto& s = set (kind);
    s.dropExpired (clock());
    // The pointer is into the set's own array, so the view holds only until the set next changes.
    return { s.clients.data(), s.size };
}

int OSCSubscriptions::Set::find (const OSCEndpoint& client) const noexcept
{
    for (int i = 0; i < size; ++i)
        if (clients[(size_t) i] == client)
            return i;

    return -1;
}

void OSCSubscriptions::Set::remove (int index) noexcept
{
    // Order kept: clients are sent to in the order they subscribed.
    for (auto i = (size_t) index; i + 1 < (size_t) size; ++i)
    {
        clients[i] = clients[i + 1];
        expiry[i] = expiry[i + 1];
    }

    --size;
}

void OSCSubscriptions::Set::dropExpired (double now) noexcept
{
    // Walking from the end keeps each index valid while remove shifts later entries down.
    for (int i = size; --i >= 0;)
        if (now >= expiry[(size_t) i])
            remove (i);
}
