#pragma once

#include "remote/osc/OSCSubscriptions.h"

#include <optional>

/** Where one outgoing message goes, each destination at most once, even when it is
    the feedback target and a subscriber or the sender too. Fixed storage.

    - answers caused by one datagram ("/pong", status answers, "/error",
      "/subscribed", "/unsubscribed"): the target and the sender;
    - state feedback: the target and the state subscribers, and the sender too when
      a datagram made the change (its immediate reply);
    - meter frames: the meter subscribers only.
    Pass the sender only when it is nearby (OSCNearbyNetworks); otherwise nullopt.
*/
class OSCDestinationSet final
{
public:
    static constexpr int capacity = 2 + OSCSubscriptions::maxSubscribers;

    static OSCDestinationSet forAnswer (const std::optional<OSCEndpoint>& target, const std::optional<OSCEndpoint>& sender);
    static OSCDestinationSet forStateFeedback (const std::optional<OSCEndpoint>& target,
                                               const std::optional<OSCEndpoint>& sender,
                                               OSCSubscriptions& subscriptions);
    static OSCDestinationSet forMeters (OSCSubscriptions& subscriptions);

    /** Adds a destination unless it is already there (or the set is full). */
    void add (const OSCEndpoint& destination) noexcept;
    void add (const std::optional<OSCEndpoint>& destination) noexcept;

    bool contains (const OSCEndpoint& destination) const noexcept;
    int size() const noexcept { return count; }
    const OSCEndpoint* begin() const noexcept { return destinations.data(); }
    const OSCEndpoint* end() const noexcept { return destinations.data() + count; }

private:
    std::array<OSCEndpoint, capacity> destinations;
    int count = 0;
};
