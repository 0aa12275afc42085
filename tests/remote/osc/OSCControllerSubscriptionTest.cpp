/*
 * Tests of the OSC controller's subscriptions. A /subscribe is answered with "/subscribed i 10",
 * and from then on the sender receives each status change, whether another client or the window
 * made it, until the rig's clock passes ten seconds without a renewal. The fixture hands requests
 * straight to handleMessage with the sender's endpoint, then pumps the message loop so queued
 * feedback goes out before any peer is read. Each OSCPeer's received() returns what arrived since
 * the previous call. The tests also cover a feedback port named by the subscriber, the cap of 16
 * subscriptions, sending each message only once, senders that are not local, and meter
 * subscriptions.
 */
#include "support/ControllerRig.h"
#include "support/MessagePump.h"
#include "support/OSCPeer.h"

#include <gtest/gtest.h>

namespace
{
struct Subscribers : ::testing::Test
{
    // The fixture's own peer is the feedback target, so broadcasts to it can be told apart from
    // the copies that subscribers get.
    Subscribers() { rig.osc.setFeedbackTarget ("127.0.0.1", target.endpoint().port); }

    void request (const juce::String& address, const OSCPeer& from, std::vector<RemoteArgument> arguments = {})
    {
        rig.osc.handleMessage ({ address, std::move (arguments) }, from.endpoint());
        // Replies and feedback are posted to the message loop; without this pump a peer's
        // received() could still be empty.
        pumpMessages (30);
    }

    /** A change made in the window: the selection's feedback. */
    void clickStrip (int index)
    {
        // A click in the window, not an OSC request, so the selection's feedback reaches
        // subscribers without any request from them.
        rig.channels.click (index);
        pumpMessages (30);
    }

    ControllerRig rig;
    OSCPeer target, phone, tablet;
};

// Channel numbers on the wire are 1-based, so a click on strip 2 is reported as "i 3". The tablet,
// which sent the request, gets its reply once, not a second subscriber copy.
TEST_F (Subscribers, ASubscriberSeesChangesFromAnywhereUntilTenSecondsPass)
{
    request ("/subscribe", phone);
    EXPECT_EQ (phone.received(), juce::StringArray ("/subscribed i 10"));
    EXPECT_EQ (rig.osc.getSubscriberCount (OSCSubscriptions::Kind::state), 1);

    clickStrip (2);
    request ("/output/pair", tablet, { RemoteArgument::float32 (3.0f) });
    EXPECT_EQ (phone.received(), juce::StringArray ({ "/status/selected-channel i 3", "/status/selected-output-pair i 3" }));
    EXPECT_EQ (tablet.received(), juce::StringArray ("/status/selected-output-pair i 3")); // its reply, once

    // rig.now is the clock the subscriptions are timed by. At 9.9 the subscription made at 0 still
    // holds; at 10.1 it has lapsed, and the count drops to 0.
    rig.now = 9.9;
    clickStrip (4);
    EXPECT_EQ (phone.received(), juce::StringArray ("/status/selected-channel i 5"));

    rig.now = 10.1;
    clickStrip (5);
    EXPECT_TRUE (phone.received().isEmpty());
    EXPECT_EQ (rig.osc.getSubscriberCount (OSCSubscriptions::Kind::state), 0);
}

// Renewing at 8.0 moves the expiry to 18.0, so the click at 17.0 still reaches the phone. Each
// /subscribe is answered on its own.
TEST_F (Subscribers, RenewingKeepsItAndUnsubscribingEndsIt)
{
    request ("/subscribe", phone);
    rig.now = 8.0;
    request ("/subscribe", phone);
    rig.now = 17.0;
    clickStrip (1);
    EXPECT_EQ (phone.received(), juce::StringArray ({ "/subscribed i 10", "/subscribed i 10", "/status/selected-channel i 2" }));

    // After /unsubscribe the phone gets only its answer; the later click sends it nothing.
    request ("/unsubscribe", phone);
    clickStrip (3);
    EXPECT_EQ (phone.received(), juce::StringArray ("/unsubscribed"));
}

TEST_F (Subscribers, TheOptionalPortNamesWhereTheFeedbackGoes)
{
    // The port may come as a float32; it is coerced like any int argument. The feedback then goes
    // to that port at the phone's address, while the answer still reaches the phone.
    request ("/subscribe", phone, { RemoteArgument::float32 ((float) tablet.endpoint().port) });
    clickStrip (1);
    EXPECT_EQ (tablet.received(), juce::StringArray ({ "/subscribed i 10", "/status/selected-channel i 2" }));
    EXPECT_EQ (phone.received(), juce::StringArray ("/subscribed i 10"));

    // 70000 is beyond the UDP range, so the request gets an error naming the allowed range.
    request ("/subscribe", phone, { RemoteArgument::int32 (70000) });
    EXPECT_EQ (phone.received(), juce::StringArray ("/error s Port out of range (1-65535)"));
}

TEST_F (Subscribers, TheSeventeenthIsRefused)
{
    // Sixteen subscriptions from one address but different ports each count, so the subscriber's
    // identity includes its port. No pump is needed, since only the count matters.
    for (int port = 1; port <= 16; ++port)
        rig.osc.handleMessage ({ "/subscribe", { RemoteArgument::int32 (port) } }, phone.endpoint());

    // Throws away the phone's sixteen answers.
    phone.received();
    request ("/subscribe", tablet);
    EXPECT_EQ (tablet.received(), juce::StringArray ("/error s Too many subscribers (16)"));
    EXPECT_EQ (rig.osc.getSubscriberCount (OSCSubscriptions::Kind::state), 16);
}

TEST_F (Subscribers, ATargetThatSubscribesAndSendsGetsEachMessageOnce)
{
    // The target is at once the feedback target, a subscriber and the sender, yet each reply and
    // status reaches it only once. Gains are sent with three decimals.
    request ("/subscribe", target);
    request ("/output/gain/db", target, { RemoteArgument::float64 (-6.0) });
    request ("/channel/2/name", target, { RemoteArgument::string ("Bass") });
    clickStrip (6);
    EXPECT_EQ (target.received(), juce::StringArray ({ "/subscribed i 10", "/status/gain f -6.000", "/channel/2/name s Bass", "/status/selected-channel i 7" }));
}

TEST_F (Subscribers, WithNoTargetSendersAndSubscribersAreStillAnswered)
{
    // An empty host and port 0 leave the controller with no feedback target.
    rig.osc.setFeedbackTarget ("", 0);
    request ("/subscribe", phone);
    request ("/ping", tablet);
    request ("/status/channel-count", tablet);
    clickStrip (0);
    EXPECT_EQ (tablet.received(), juce::StringArray ({ "/pong", "/status/channel-count i 8" }));
    EXPECT_EQ (phone.received(), juce::StringArray ({ "/subscribed i 10", "/status/selected-channel i 1" }));
}

TEST_F (Subscribers, FarAwaySendersAreNeitherAnsweredNorSubscribed)
{
    // Same port as the phone, but an address not on this machine: the subscription is refused, and
    // the ping gets no answer to the sender.
    const OSCEndpoint forged { juce::IPAddress (203, 0, 113, 9), phone.endpoint().port };
    rig.osc.handleMessage ({ "/subscribe", {} }, forged);
    rig.osc.handleMessage ({ "/ping", {} }, forged);
    pumpMessages (30);
    EXPECT_EQ (rig.osc.getSubscriberCount (OSCSubscriptions::Kind::state), 0);
    EXPECT_EQ (target.received(), juce::StringArray ("/pong")); // handled as ever: the target only
}

TEST_F (Subscribers, AMeterSubscriberGetsEveryInputLevelAndTheOutput)
{
    // A stub for eight input levels and one output level, read on each meter tick.
    rig.commands.readMeterLevels = [] (std::vector<float>& inputs, float& output)
    {
        inputs.assign ({ 0.5f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f });
        output = 0.75f;
    };
    request ("/meters/subscribe", phone);
    // Forces one meter frame now rather than waiting for the timer.
    rig.osc.meterTick();
    pumpMessages (30);

    // The controller's own 20 Hz timer may have sent more of the same frames meanwhile.
    const auto received = phone.received();
    // At least the answer plus one input frame and one output frame.
    ASSERT_GE (received.size(), 3);
    EXPECT_EQ (received[0], "/subscribed i 10");
    // Frames come in pairs, input then output, so odd indices hold inputs. Levels are sent with
    // three decimals.
    for (int i = 1; i < received.size(); ++i)
        EXPECT_EQ (received[i], i % 2 == 1 ? "/meters/input f 0.500 f 0.000 f 0.250 f 0.000 f 0.000 f 0.000 f 0.000 f 1.000" : "/meters/output f 0.750");
    EXPECT_EQ (target.received(), juce::StringArray ("/subscribed i 10")); // the answer, but no meters

    request ("/meters/unsubscribe", phone);
    EXPECT_EQ (phone.received(), juce::StringArray ("/unsubscribed"));
    // The longer pump gives the controller's own timer time to send a frame if the unsubscribe had
    // not taken effect.
    rig.osc.meterTick();
    pumpMessages (120);
    EXPECT_TRUE (phone.received().isEmpty());
}
} // namespace
