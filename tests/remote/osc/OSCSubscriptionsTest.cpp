/*
 * Tests two classes. OSCSubscriptions keeps a set of client endpoints for each Kind; entries lapse
 * ten seconds after their last subscribe and are capped at maxSubscribers. OSCDestinationSet
 * merges a target, a sender and subscribers into destinations without duplicates. Registry feeds
 * the subscriptions a clock that returns its now field, in seconds, so tests move time by changing
 * that field.
 */
#include "remote/osc/OSCSubscriptions.h"
#include "remote/osc/OSCDestinationSet.h"
#include "support/IPText.h"

#include <gtest/gtest.h>

namespace
{
using Kind = OSCSubscriptions::Kind;

// A client is an address plus a port; the default address is IPv4 loopback.
OSCEndpoint client (int port, const char* address = "127.0.0.1")
{
    return { ip (address), port };
}

/** Subscriptions on a clock the test moves. */
struct Registry
{
    double now = 1000.0;
    // The lambda captures this, so the clock reads the now of the Registry it was built in; a
    // copied Registry would still read the original.
    OSCSubscriptions subscriptions { [this]
                                     { return now; } };
};

TEST (OSCSubscriptions, ASubscriptionEndsAfterTenSecondsUnlessRenewed)
{
    Registry r;
    ASSERT_TRUE (r.subscriptions.subscribe (Kind::state, client (9100)));
    ASSERT_TRUE (r.subscriptions.subscribe (Kind::state, client (9101)));

    // At 1006 the second client renews. Both remain up to 1009.999, and at exactly 1010 the first,
    // never renewed, is gone: a subscription ends once ten full seconds have passed.
    r.now += 6.0;
    ASSERT_TRUE (r.subscriptions.subscribe (Kind::state, client (9101))); // renewed
    EXPECT_EQ (r.subscriptions.count (Kind::state), 2);

    r.now += 3.999;
    EXPECT_EQ (r.subscriptions.count (Kind::state), 2);

    r.now += 0.001; // ten seconds after the first
    ASSERT_EQ (r.subscriptions.count (Kind::state), 1);
    EXPECT_EQ (*r.subscriptions.live (Kind::state).begin(), client (9101));

    // 9101, renewed at 1006, lapses at 1016.
    r.now += 6.0;
    EXPECT_EQ (r.subscriptions.count (Kind::state), 0);
}

TEST (OSCSubscriptions, TheSeventeenthIsRefusedUntilOneEnds)
{
    Registry r;

    for (int i = 0; i < OSCSubscriptions::maxSubscribers; ++i)
        ASSERT_TRUE (r.subscriptions.subscribe (Kind::state, client (9100 + i)));

    // With sixteen live entries a new client is refused, and tooManyText gives the refusal
    // message.
    EXPECT_FALSE (r.subscriptions.subscribe (Kind::state, client (9200)));
    EXPECT_EQ (OSCSubscriptions::tooManyText(), "Too many subscribers (16)");

    // A renewal is not a new subscriber, and the meter set is separate.
    EXPECT_TRUE (r.subscriptions.subscribe (Kind::state, client (9100)));
    EXPECT_TRUE (r.subscriptions.subscribe (Kind::meters, client (9200)));

    // unsubscribe returns true only when the client was there; the freed slot lets 9200 in,
    // keeping the count at 16.
    EXPECT_TRUE (r.subscriptions.unsubscribe (Kind::state, client (9105)));
    EXPECT_FALSE (r.subscriptions.unsubscribe (Kind::state, client (9105)));
    EXPECT_TRUE (r.subscriptions.subscribe (Kind::state, client (9200)));
    EXPECT_EQ (r.subscriptions.count (Kind::state), 16);
    EXPECT_EQ (r.subscriptions.count (Kind::meters), 1);

    // Every state entry dates from 1000, so all lapse at 1010, leaving only the newcomer.
    r.now += 10.0; // the 17th fits once the others lapse
    EXPECT_TRUE (r.subscriptions.subscribe (Kind::state, client (9300)));
    EXPECT_EQ (r.subscriptions.count (Kind::state), 1);
}

TEST (OSCSubscriptions, AClientIsItsAddressAndPort)
{
    Registry r;
    r.subscriptions.subscribe (Kind::meters, client (9100));
    // The same port on ::1 is a different client; unsubscribing from the state kind fails because
    // these clients only subscribed to meters.
    r.subscriptions.subscribe (Kind::meters, client (9100, "::1"));
    r.subscriptions.subscribe (Kind::meters, client (9101));
    EXPECT_EQ (r.subscriptions.count (Kind::meters), 3);
    EXPECT_FALSE (r.subscriptions.unsubscribe (Kind::state, client (9100)));
}

//==============================================================================
TEST (OSCDestinationSet, EachDestinationGetsOneCopyWhateverRolesItHas)
{
    Registry r;
    const auto target = client (9001);
    const auto sender = client (50000);
    r.subscriptions.subscribe (Kind::state, target);
    r.subscriptions.subscribe (Kind::state, sender);
    r.subscriptions.subscribe (Kind::state, client (9002));
    r.subscriptions.subscribe (Kind::meters, client (9003));

    // Target 9001 and sender 50000 are themselves state subscribers, so with 9002 the set has
    // three entries; the meters subscriber 9003 is left out.
    const auto feedback = OSCDestinationSet::forStateFeedback (target, sender, r.subscriptions);
    EXPECT_EQ (feedback.size(), 3);
    EXPECT_TRUE (feedback.contains (client (9002)));

    // A change made in the window: no sender.
    EXPECT_EQ (OSCDestinationSet::forStateFeedback (target, std::nullopt, r.subscriptions).size(), 3);
    // Even without a target or sender, the three state subscribers remain.
    EXPECT_EQ (OSCDestinationSet::forStateFeedback (std::nullopt, std::nullopt, r.subscriptions).size(), 3);

    // Answers skip subscribers; meters go to meter subscribers only.
    const auto answer = OSCDestinationSet::forAnswer (target, sender);
    // forAnswer holds only the target and the sender, counted once when they are the same
    // endpoint.
    EXPECT_EQ (answer.size(), 2);
    EXPECT_EQ (OSCDestinationSet::forAnswer (std::nullopt, sender).size(), 1);
    EXPECT_EQ (OSCDestinationSet::forAnswer (target, target).size(), 1);

    const auto meters = OSCDestinationSet::forMeters (r.subscriptions);
    ASSERT_EQ (meters.size(), 1);
    EXPECT_EQ (*meters.begin(), client (9003));
}

TEST (OSCDestinationSet, HoldsTheTargetTheSenderAndSixteenSubscribers)
{
    Registry r;

    for (int i = 0; i < OSCSubscriptions::maxSubscribers; ++i)
        r.subscriptions.subscribe (Kind::state, client (9100 + i));

    // Target, sender and sixteen subscribers, all distinct: 1 + 1 + 16 = 18.
    EXPECT_EQ (OSCDestinationSet::forStateFeedback (client (1), client (2), r.subscriptions).size(), 18);
}
} // namespace
