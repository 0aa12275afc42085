/*
 * Builds the destination lists for answers, state feedback and meter frames by adding endpoints
 * into a fixed array, skipping duplicates. Destinations keep the order they were added in: target,
 * then sender, then subscribers.
 */
#include "remote/osc/OSCDestinationSet.h"

OSCDestinationSet OSCDestinationSet::forAnswer (const std::optional<OSCEndpoint>& target, const std::optional<OSCEndpoint>& sender)
{
    OSCDestinationSet set;
    set.add (target);
    set.add (sender);
    return set;
}

OSCDestinationSet OSCDestinationSet::forStateFeedback (const std::optional<OSCEndpoint>& target,
                                                       const std::optional<OSCEndpoint>& sender,
                                                       OSCSubscriptions& subscriptions)
{
    // State feedback starts from the answer set, so a target or sender that is also a subscriber
    // is still sent to only once.
    auto set = forAnswer (target, sender);

    for (const auto& subscriber : subscriptions.live (OSCSubscriptions::Kind::state))
        set.add (subscriber);

    return set;
}

OSCDestinationSet OSCDestinationSet::forMeters (OSCSubscriptions& subscriptions)
{
    OSCDestinationSet set;

    for (const auto& subscriber : subscriptions.live (OSCSubscriptions::Kind::meters))
        set.add (subscriber);

    return set;
}

void OSCDestinationSet::add (const OSCEndpoint& destination) noexcept
{
    // Once count reaches capacity, further destinations are dropped silently.
    if (count < capacity && ! contains (destination))
        destinations[(size_t) count++] = destination;
}

void OSCDestinationSet::add (const std::optional<OSCEndpoint>& destination) noexcept
{
    if (destination)
        add (*destination);
}

bool OSCDestinationSet::contains (const OSCEndpoint& destination) const noexcept
{
    // A linear scan over the count entries filled so far.
    for (int i = 0; i < count; ++i)
        if (destinations[(size_t) i] == destination)
            return true;

    return false;
}
