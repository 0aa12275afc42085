/*
 * End-to-end tests of the OSC controller: the shared request table, monitor-section features
 * (linked pairs, the gain reference, speaker set B, clip flags), the per-period message limit, the
 * listening socket's lifecycle, and real datagrams including nested bundles. Rig adds to
 * ControllerRig a catcher peer set as the feedback target. Its send() clears the catcher, hands
 * one message to the controller, pumps the message loop and returns what the catcher got, so each
 * call yields only that request's replies. The listening tests bind real UDP sockets on loopback
 * and read /proc/net to see where a port is bound.
 */
#include "remote/osc/OSCDatagramCodec.h"
#include "support/CaseName.h"
#include "support/ControllerRig.h"
#include "support/LogCapture.h"
#include "support/MessagePump.h"
#include "support/OSCPeer.h"
#include "support/RemoteCommandCases.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
/** A UDP port that was free a moment ago. */
int freePort()
{
    // Binding to port 0 lets the kernel pick a free loopback port, read back with getsockname. The
    // socket is closed at once, so another process may take the port before the caller uses it.
    const auto fd = ::socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ::bind (fd, (sockaddr*) &addr, sizeof (addr));
    socklen_t length = sizeof (addr);
    ::getsockname (fd, (sockaddr*) &addr, &length);
    ::close (fd);
    // sin_port is in network byte order.
    return ntohs (addr.sin_port);
}

/** The controller with an eight-input device and a feedback target of its own. The
    target reads its socket directly: a reply is there the moment it is sent, however
    late a receiving thread would be scheduled. */
struct Rig : ControllerRig
{
    Rig()
    {
        // Pumping here lets the message loop handle whatever this setup posted before a test's
        // first send.
        osc.setFeedbackTarget ("127.0.0.1", catcher.endpoint().port);
        pumpMessages (50);
    }

    juce::StringArray send (const RemoteMessage& message, const std::optional<OSCEndpoint>& sender = std::nullopt)
    {
        // Empties the catcher so the returned list holds only this message's replies.
        catcher.received();
        // Without a sender endpoint, the tests in this file see replies only at the feedback
        // target.
        osc.handleMessage (message, sender);
        pumpMessages (80);
        return catcher.received();
    }

    OSCPeer catcher;
};

//==============================================================================
class AddressTable : public ::testing::TestWithParam<RemoteCommandCase>
{
};

// A fresh Rig per row keeps state from leaking between rows. Joining with " | " shows the whole
// reply list in one failure line. check() then asserts the row's effect on the rig.
TEST_P (AddressTable, EachRequestGetsItsReplyAndEffect)
{
    Rig rig;
    EXPECT_EQ (rig.send (GetParam().request).joinIntoString (" | "), GetParam().replies.joinIntoString (" | "));
    GetParam().check (rig);
}

INSTANTIATE_TEST_SUITE_P (Requests, AddressTable, ::testing::ValuesIn (remoteCommandCases()), CaseName {});

// Linking channel 3 pairs it with 4. Selecting 4 then selects the pair and is answered with its
// odd input, 3, every time. The links status lists pairs by their odd input, and next and previous
// step over the pair's second input (3 to 5 and back). With seven inputs, channel 7 has no
// neighbour to link with.
TEST (OSCMonitorSection, APairIsOneSourceAnsweredByItsOddInput)
{
    Rig rig;
    EXPECT_EQ (rig.send (message ("/channel/3/link", 1)), juce::StringArray ("/channel/3/link i 1"));
    EXPECT_EQ (rig.send (message ("/channel/select", 4)), juce::StringArray ("/status/selected-channel i 3"));
    EXPECT_EQ (rig.send (message ("/channel/select", 4)), juce::StringArray ("/status/selected-channel i 3"));
    EXPECT_EQ (rig.router.rightInputFor (rig.router.getSelectedInputChannel()), 3);
    EXPECT_EQ (rig.send (message ("/status/links")), juce::StringArray ("/status/links i 3"));
    EXPECT_EQ (rig.send (message ("/channel/select/next")), juce::StringArray ("/status/selected-channel i 5"));
    EXPECT_EQ (rig.send (message ("/channel/select/previous")), juce::StringArray ("/status/selected-channel i 3"));

    rig.channels.setDeviceChannels (juce::StringArray { "In 1", "In 2", "In 3", "In 4", "In 5", "In 6", "In 7" });
    EXPECT_EQ (rig.send (message ("/channel/7/link", 1)), juce::StringArray ("/error s No next input to link with"));
    EXPECT_EQ (rig.send (message ("/channel/3/link", 0)), juce::StringArray ("/channel/3/link i 0"));
}

// Setting the reference stores the current gain of -10 dB; recalling it restores that gain over
// the later 0 dB. Linear gain is 10^(-10/20), about 0.3162.
TEST (OSCMonitorSection, TheReferenceIsStoredFromTheGainAndRecalled)
{
    Rig rig;
    rig.send (message ("/output/gain/db", -10.0f));
    EXPECT_EQ (rig.send (message ("/output/gain/reference/set")), juce::StringArray ("/status/gain/reference f -10.000"));
    rig.send (message ("/output/gain/db", 0.0f));
    EXPECT_EQ (rig.send (message ("/output/gain/reference")), juce::StringArray ("/status/gain f -10.000"));
    EXPECT_NEAR (rig.router.getGain(), 0.3162f, 1.0e-4f);
}

// Taking B's pair away while B plays switches back to A (speakers 0) before the pair change is
// reported, and the router's speakersB flag is cleared.
TEST (OSCMonitorSection, TakingBsPairAwayWhileBPlaysGoesBackToA)
{
    Rig rig;
    rig.send (message ("/output/speakers/b/pair", 2));
    EXPECT_EQ (rig.send (message ("/output/speakers", 1)), juce::StringArray ("/status/speakers i 1"));
    EXPECT_EQ (rig.send (message ("/output/speakers/b/pair", -1)), juce::StringArray ({ "/status/speakers i 0", "/status/speakers/b/pair i -1" }));
    EXPECT_FALSE (rig.router.speakersB.load());
}

// Flags raised for input indices 2 and 5 are reported on the next poll as channels 3 and 6. A
// per-channel reset clears one. /clip/reset reports only channels still flagged, here 6. With none
// left, the status carries no arguments.
TEST (OSCRequests, ClipsAreReportedListedAndReset)
{
    Rig rig;
    rig.catcher.received();
    rig.router.clipFlags.raise (2);
    rig.router.clipFlags.raise (5);
    rig.clips.poll();
    pumpMessages (80);
    EXPECT_EQ (rig.catcher.received(), juce::StringArray ({ "/channel/3/clip i 1", "/channel/6/clip i 1" }));

    EXPECT_EQ (rig.send (message ("/status/clipped")), juce::StringArray ("/status/clipped i 3 i 6"));
    EXPECT_EQ (rig.send (message ("/channel/3/clip/reset")), juce::StringArray ("/channel/3/clip i 0"));
    EXPECT_EQ (rig.send (message ("/clip/reset")), juce::StringArray ("/channel/6/clip i 0"));
    EXPECT_EQ (rig.send (message ("/status/clipped")), juce::StringArray ("/status/clipped"));
}

//==============================================================================
TEST (OSCRequests, ASelectSetsTheChannelAndNeverToggles)
{
    // Selecting the same channel again keeps it selected, with one reply per request. Channel 0
    // clears the selection, which the channel list shows as index -1.
    Rig rig;
    const juce::StringArray three { "/status/selected-channel i 3" };
    EXPECT_EQ (rig.send (message ("/channel/select", 3)), three);
    EXPECT_EQ (rig.send (message ("/channel/select", 3)), three); // kept, and said once
    EXPECT_EQ (rig.channels.getSelectedIndex(), 2);
    EXPECT_EQ (rig.send (message ("/channel/select", 0)), juce::StringArray ({ "/status/selected-channel i 0" }));
    EXPECT_EQ (rig.channels.getSelectedIndex(), -1);
}

// Names are trimmed of surrounding whitespace including CR/LF, keep their non-ASCII bytes, and are
// cut to 64 characters. Channel numbers are read from the leading digits after an optional '+';
// junk after them is ignored, no digits give 0, and an overflowing number is clamped to int max.
TEST (OSCRequests, ChannelNamesAreCutToSixtyFourCharacters)
{
    EXPECT_EQ (RemoteCommands::cleanChannelName (juce::String::repeatedString ("a", 70)).length(), 64);
    EXPECT_EQ (RemoteCommands::cleanChannelName (juce::String::fromUTF8 ("  Gr\xc3\xbc\xc3\x9f\r\n ")), juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f"));
    EXPECT_EQ (RemoteCommands::parseChannelNumber ("/channel/12/name"), 12);
    EXPECT_EQ (RemoteCommands::parseChannelNumber ("/channel/+7x/name"), 7);
    EXPECT_EQ (RemoteCommands::parseChannelNumber ("/channel/abc/name"), 0);
    EXPECT_EQ (RemoteCommands::parseChannelNumber ("/channel/99999999999999/name"), std::numeric_limits<int>::max());
}

TEST (OSCRequests, TheThousandAndFirstMessageIsDroppedUntilTheReset)
{
    Rig rig;
    // Resetting first starts the count at zero, whatever the timer did while the rig was built.
    rig.osc.timerCallback();

    // The first 1000 messages of a period are handled; the 1001st, asking for pair 2, is dropped,
    // so pair 1 remains.
    for (int i = 0; i < 1000; ++i)
        rig.osc.handleMessage (message ("/output/pair", 1));

    rig.osc.handleMessage (message ("/output/pair", 2));
    EXPECT_EQ (rig.router.getSelectedOutputPair(), 1);

    // timerCallback starts a new period, so the next message is handled again.
    rig.osc.timerCallback();
    rig.osc.handleMessage (message ("/output/pair", 3));
    EXPECT_EQ (rig.router.getSelectedOutputPair(), 3);
}

TEST (OSCRequests, WithoutAFeedbackTargetNothingIsSent)
{
    Rig rig;
    // Port 0 disconnects the target, and these requests carry no sender, so nothing at all goes
    // out, not even the error for an unknown address.
    rig.osc.setFeedbackTarget ("127.0.0.1", 0);
    EXPECT_FALSE (rig.osc.isFeedbackConnected());

    EXPECT_TRUE (rig.send (message ("/ping")).isEmpty());
    EXPECT_TRUE (rig.send (message ("/bogus")).isEmpty());
    EXPECT_TRUE (rig.send (message ("/channel/select", 2)).isEmpty());
    EXPECT_EQ (rig.channels.getSelectedIndex(), 1); // the request itself still works
}

TEST (OSCRequests, ARenameAPairAndAGainReachTheirOwners)
{
    Rig rig;

    // Channel 4 on the wire is index 3 in the channel list. Pair and gain must reach both the
    // router and the rig's stored values.
    rig.send (message ("/channel/4/name", juce::String ("Keys")));
    rig.send (message ("/output/pair", 2));
    rig.send (message ("/output/gain/linear", 0.5f));

    EXPECT_EQ (rig.channels.getShownName (3), "Keys");
    EXPECT_EQ (rig.pair.get(), 2);
    EXPECT_EQ (rig.router.getSelectedOutputPair(), 2);
    EXPECT_EQ (rig.gain.get(), 0.5f);
}

//==============================================================================
TEST (OSCListening, TheThreeStatesAndTheirTexts)
{
    // Declared before the rig so it still exists when the rig's destructor reports its status.
    juce::StringArray statuses;
    Rig rig;
    rig.osc.onStatusChanged = [&] (bool listening, const juce::String& text)
    { statuses.add (juce::String ((int) listening) + " " + text); };
    // Status is reported only on a change: enabling reports listening with the port, the same
    // settings again are silent, disabling reports "Disabled" once, and disabling again is silent.
    const auto port = freePort();

    OSCSettings settings;
    settings.enabled = true;
    settings.listenPort = port;
    rig.osc.applySettings (settings);
    rig.osc.applySettings (settings); // the same again: kept, not reported

    settings.enabled = false;
    rig.osc.applySettings (settings);
    rig.osc.applySettings (settings); // disabling while not listening says nothing

    ASSERT_EQ (statuses.size(), 2);
    EXPECT_EQ (statuses[0], "1 Listening on port " + juce::String (port));
    EXPECT_EQ (statuses[1], "0 Disabled");
}

TEST (OSCListening, ATakenPortFallsBackToTheNextEvenAgainstAnotherInstance)
{
    juce::String status; // outlives the rigs, whose controllers report "Disabled" as they go
    Rig first, second;
    const auto port = freePort();
    OSCSettings settings;
    settings.enabled = true;
    settings.listenPort = port;

    first.osc.applySettings (settings);
    second.osc.onStatusChanged = [&] (bool, const juce::String& text)
    { status = text; };
    // The second instance finds the port taken by the first and moves to a higher one; its status
    // names both ports.
    second.osc.applySettings (settings);

    EXPECT_EQ (first.osc.getListeningPort(), port);
    EXPECT_GT (second.osc.getListeningPort(), port);
    EXPECT_EQ (status, "Port " + juce::String (port) + " in use, listening on " + juce::String (second.osc.getListeningPort()));
}

/** A socket that holds a port of every IPv4 interface, as another program would. */
std::unique_ptr<juce::DatagramSocket> holdPort (int port)
{
    // SO_REUSEADDR is turned off before binding, so the controller's own bind to this port fails
    // as it would against another program. bindToPort takes every interface.
    auto holder = std::make_unique<juce::DatagramSocket> (false);
    const int off = 0;
    ::setsockopt (holder->getRawSocketHandle(), SOL_SOCKET, SO_REUSEADDR, &off, sizeof (off));
    holder->bindToPort (port);
    return holder;
}

// Once the controller has fallen back, applying the same settings again keeps the fallback server
// even after the requested port is freed: no rebind, no lost subscriber and no status report.
TEST (OSCListening, TheSameSettingsAgainAfterAFallbackKeepTheServerAndItsSubscribers)
{
    Rig rig;
    OSCSettings settings;
    settings.enabled = true;
    settings.listenPort = freePort();
    auto holder = holdPort (settings.listenPort);
    rig.osc.applySettings (settings);
    const auto fallback = rig.osc.getListeningPort();
    ASSERT_GT (fallback, settings.listenPort);

    OSCPeer phone;
    rig.osc.handleMessage ({ "/subscribe", {} }, phone.endpoint());
    pumpMessages (30);
    ASSERT_EQ (rig.osc.getSubscriberCount (OSCSubscriptions::Kind::state), 1);

    // A configuration loaded with the same settings, the requested port free by now.
    holder.reset();
    juce::StringArray statuses;
    rig.osc.onStatusChanged = [&] (bool, const juce::String& text)
    { statuses.add (text); };
    rig.osc.applySettings (settings);

    EXPECT_TRUE (rig.osc.isListening());
    EXPECT_EQ (rig.osc.getListeningPort(), fallback);
    EXPECT_EQ (rig.osc.getSubscriberCount (OSCSubscriptions::Kind::state), 1);
    EXPECT_TRUE (statuses.isEmpty()) << statuses.joinIntoString (" | ");
    rig.osc.onStatusChanged = nullptr; // the rig says "Disabled" as it goes, after the list
}

/** Whether a UDP socket of this machine is bound to the port, as /proc lists it:
    "0100007F" for 127.0.0.1, "00000000" for every IPv4 interface, "" for none. */
juce::String boundAddressOf (int port)
{
    // /proc lists ports as uppercase hex of four digits: port 9000 appears as "2328".
    const auto hexPort = juce::String::toHexString (port).paddedLeft ('0', 4).toUpperCase();

    for (const auto* table : { "/proc/net/udp", "/proc/net/udp6" })
        for (const auto& line : juce::StringArray::fromLines (juce::File (table).loadFileAsString()))
        {
            // The second column is the local "address:port"; the header line's column never ends
            // with a port, so it is skipped.
            const auto local = juce::StringArray::fromTokens (line.trim(), " ", "")[1];

            if (local.endsWith (":" + hexPort))
                return local.upToFirstOccurrenceOf (":", false, false);
        }

    return {};
}

TEST (OSCListening, ThisComputerOnlyListensOnLoopbackAndTheChoiceRebinds)
{
    Rig rig;
    OSCSettings settings;
    settings.enabled = true;
    settings.listenPort = freePort();
    settings.loopbackOnly = true;
    rig.osc.applySettings (settings);
    ASSERT_TRUE (rig.osc.isListening());
    EXPECT_EQ (boundAddressOf (settings.listenPort), "0100007F");

    settings.loopbackOnly = false;
    rig.osc.applySettings (settings);
    EXPECT_NE (boundAddressOf (settings.listenPort), "0100007F"); // every interface again
    EXPECT_NE (boundAddressOf (settings.listenPort), "");
}

// The controller tries the requested port and the nine after it. 65530-65535 are held here and the
// other four do not exist, so every attempt fails. The status and the log both name the first port
// and the count. The holders stay alive until the test ends.
TEST (OSCListening, NoFreePortAmongTenIsAFailureWithAWarning)
{
    juce::String status;
    Rig rig;
    LogCapture log;
    OSCSettings settings;
    settings.enabled = true;
    settings.listenPort = 65530; // the last attempts lie beyond 65535

    std::vector<std::unique_ptr<juce::DatagramSocket>> holders;
    for (int port = 65530; port <= 65535; ++port)
        holders.push_back (holdPort (port));

    rig.osc.onStatusChanged = [&] (bool, const juce::String& text)
    { status = text; };
    rig.osc.applySettings (settings);

    EXPECT_FALSE (rig.osc.isListening());
    EXPECT_EQ (status, "Failed to bind to port 65530 (or subsequent 9 ports)");
    EXPECT_TRUE (log.contains ("[Config] [WARNING] OSC: Failed to bind to port 65530 (or subsequent 9 ports)"));
}

juce::MemoryBlock nestedBundleOf (const RemoteMessage& message)
{
    // Wraps the message in two levels of bundles. Each level is the "#bundle" tag padded to 8
    // bytes, an 8-byte time tag whose value 1 means "immediately", then the element's 4-byte
    // big-endian size and the element itself.
    auto packet = OSCDatagramCodec::encode (message);

    for (int depth = 0; depth < 2; ++depth)
    {
        juce::MemoryBlock bundle ("#bundle\0\0\0\0\0\0\0\0\1", 16);
        char length[4];
        OSCDatagramCodec::writeBigEndian32 (length, (juce::uint32) packet.getSize());
        bundle.append (length, 4);
        bundle.append (packet.getData(), packet.getSize());
        packet = bundle;
    }

    return packet;
}

TEST (OSCListening, DatagramsOnTheListenPortReachTheControllerAndItsSenderIsAnswered)
{
    Rig rig;
    OSCSettings settings;
    settings.enabled = true;
    settings.listenPort = freePort();
    // The feedback goes to the catcher while the client sends, so the answer to the sender and the
    // broadcast can both be checked.
    settings.feedbackPort = rig.catcher.endpoint().port;
    rig.osc.applySettings (settings);

    OSCPeer client;
    rig.catcher.received();
    // A float 5.0 nested two bundles deep must still select channel 5, index 4 in the router.
    client.send (rig.osc.getListeningPort(), nestedBundleOf (message ("/channel/select", 5.0f)));
    client.send (rig.osc.getListeningPort(), OSCDatagramCodec::encode (message ("/ping")));

    // Both datagrams cross the controller's receiving thread: wait for the last answer.
    juce::StringArray answers;
    // Filled by received() with the port the answers came from; they must come from the listening
    // port.
    int from = 0;
    pumpUntil ([&]
               {
                   answers.addArray (client.received (&from));
                   return answers.contains ("/pong"); });

    EXPECT_EQ (rig.router.getSelectedInputChannel(), 4);
    EXPECT_TRUE (rig.catcher.received().contains ("/status/selected-channel i 5"));
    EXPECT_EQ (answers, juce::StringArray ({ "/status/selected-channel i 5", "/pong" }));
    EXPECT_EQ (from, rig.osc.getListeningPort());
}
} // namespace
