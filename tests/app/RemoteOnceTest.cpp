// A client that is at once the feedback target, a subscriber and the sender gets
// every reply and every report exactly once, through the real window: the
// framework's posted changes happen as in the app.

#include "remote/osc/OSCDatagramCodec.h"
#include "support/CaseName.h"
#include "support/FreePort.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"
#include "support/OSCPeer.h"

#include <gtest/gtest.h>

namespace
{
// Drives the real main window with two devices, each given by name with its input and output
// names. A loopback OSC client is at once the feedback target and a subscriber, so each test can
// send as that client and count what comes back.
struct Window : MainWindowProbe
{
    // The set-up makes the client the feedback target and a subscriber before any row runs, so
    // every row starts from the double role in which a reply could arrive twice.
    Window()
        : MainWindowProbe ({ { "Eight", { "In 1", "In 2", "In 3", "In 4", "In 5", "In 6", "In 7", "In 8" }, { "1", "2", "3", "4", "5", "6", "7", "8" } },
                             { "Other", { "A", "B" }, { "L", "R" } } })
    {
        // Runs the messages posted while the window was built, so the OSC settings below apply to
        // a window that has settled.
        pumpMessages (100);
        session().setOSCListenPort (port);
        // The feedback target is the client's own bound socket, so replies and reports reach the
        // same peer that sends the requests.
        session().setOSCFeedbackTarget ("127.0.0.1", client.socket.getBoundPort());
        session().setOSCEnabled (true);
        EXPECT_TRUE (osc().isListening());
        send ({ "/subscribe", {} });
        // Consumes the subscription's acknowledgement here, so it never appears in a row's take.
        EXPECT_EQ (take (1), juce::StringArray ("/subscribed i 10"));
    }

    // Encodes the message as one OSC datagram and sends it from the client to the port the server
    // reports it is listening on, not to the port that was asked for.
    void send (const RemoteMessage& request) { client.send (osc().getListeningPort(), OSCDatagramCodec::encode (request)); }

    /** What arrives once `expected` messages came (or a deadline passed), and
        whatever else follows for a while: a second copy shows here. */
    juce::StringArray take (int expected)
    {
        juce::StringArray texts;
        // Adds each batch the client reports. With expected 0 the condition holds as soon as it is
        // checked, so only the 300 ms tail below runs, which is how a test drains reports left
        // over from its set-up.
        pumpUntil ([&]
                   {
                       texts.addArray (client.received());
                       return texts.size() >= expected; },
                   5000);
        // The tail is what catches a second copy. A reply sent twice leaves one entry too many,
        // and the equality in the test fails.
        pumpMessages (300);
        texts.addArray (client.received());
        // Sorting makes the comparison independent of arrival order; duplicates stay in the list.
        texts.sort (false);
        return texts;
    }

    // Picked when the window is made, and set as the listen port in the constructor.
    int port = freePort();
    OSCPeer client;
};

// One command of the address table: an optional set-up step, the OSC request, and every line the
// client must then receive, each exactly once.
struct Row
{
    const char* name;
    // May be empty. When set, the reports it causes are drained before the request goes out.
    std::function<void (Window&)> before;
    RemoteMessage request;
    juce::StringArray expected;
};

// Lets gtest print a row by its name.
void PrintTo (const Row& row, std::ostream* os)
{
    *os << row.name;
}

class EveryCommand : public ::testing::TestWithParam<Row>
{
};

TEST_P (EveryCommand, ReachesATargetThatSubscribedAndSentItOnce)
{
    const auto& row = GetParam();
    Window w;

    // Set-up changes send reports of their own to the subscriber. take (0) swallows them, so only
    // the request's replies are compared.
    if (row.before)
    {
        row.before (w);
        w.take (0);
    }

    w.send (row.request);
    auto expected = row.expected;
    // Sorted the same way as take's result, so a row may list its replies in any order.
    expected.sort (false);
    // Waits for as many messages as the row lists. A missing reply runs out the 5 s deadline, and
    // an extra copy arrives within the tail; either one fails the comparison.
    EXPECT_EQ (w.take (expected.size()), expected);
}

// Builds a request with exactly one argument. Rows with no argument write the message out with an
// empty list.
RemoteMessage request (const juce::String& address, RemoteArgument argument)
{
    return { address, { argument } };
}

// Selects index 2, which the remote reports as channel 3, so the window counts from zero and OSC
// from one. From there, Next reports 4 and Previous reports 2.
const auto selectThree = [] (Window& w)
{ w.channels().select (2, ChangeOrigin::window()); };

// Worked numbers: GainLinear's 0.25 is reported as 20·log10(0.25) = -12.041 dB. TrimB sends an
// int32 3 and expects a float report of 3.000. SelectTheSecondOfAPair links index 2 with its
// neighbour, and asking for channel 4 reports channel 3. TakingBsPairWhileBPlays expects two
// reports, because clearing B's pair also turns speakers B off.
INSTANTIATE_TEST_SUITE_P (
    AddressTable,
    EveryCommand,
    ::testing::Values (
        Row { "Select", {}, request ("/channel/select", RemoteArgument::int32 (3)), { "/status/selected-channel i 3" } },
        Row { "SelectTheSelected", selectThree, request ("/channel/select", RemoteArgument::int32 (3)), { "/status/selected-channel i 3" } },
        Row { "Deselect", selectThree, request ("/channel/select", RemoteArgument::int32 (0)), { "/status/selected-channel i 0" } },
        Row { "Next", selectThree, { "/channel/select/next", {} }, { "/status/selected-channel i 4" } },
        Row { "Previous", selectThree, { "/channel/select/previous", {} }, { "/status/selected-channel i 2" } },
        Row { "Pair", {}, request ("/output/pair", RemoteArgument::int32 (2)), { "/status/selected-output-pair i 2" } },
        Row { "PairAlreadyRouted", {}, request ("/output/pair", RemoteArgument::int32 (0)), { "/status/selected-output-pair i 0" } },
        Row { "GainDb", {}, request ("/output/gain/db", RemoteArgument::float32 (-6.0f)), { "/status/gain f -6.000" } },
        Row { "GainLinear", {}, request ("/output/gain/linear", RemoteArgument::float32 (0.25f)), { "/status/gain f -12.041" } },
        Row { "Dim", {}, request ("/output/dim", RemoteArgument::int32 (1)), { "/status/dim i 1" } },
        Row { "Mute", {}, request ("/output/mute", RemoteArgument::int32 (1)), { "/status/mute i 1" } },
        Row { "Rename", {}, request ("/channel/2/name", RemoteArgument::string ("Bass")), { "/channel/2/name s Bass" } },
        Row { "InputDevice", {}, request ("/device/input/select", RemoteArgument::string ("Other")), { "/device/input/selected s Other" } },
        Row { "OutputDevice", {}, request ("/device/output/select", RemoteArgument::string ("Other")), { "/device/output/selected s Other" } },
        Row { "DeviceAlreadyOpen", {}, request ("/device/output/select", RemoteArgument::string ("Eight")), { "/device/output/selected s Eight" } },
        Row { "ClipReset", [] (Window& w)
              {
                  // Raises the clip flag of index 2, which is channel 3, and polls. The reset then
                  // has a raised clip to clear, and its report is 0.
                  w.router().clipFlags.raise (2);
                  w.clips().poll(); },
              { "/channel/3/clip/reset", {} },
              { "/channel/3/clip i 0" } },
        Row { "Link", {}, request ("/channel/3/link", RemoteArgument::int32 (1)), { "/channel/3/link i 1" } },
        Row { "LinkTheSecondOfTheSelected", [] (Window& w)
              { w.channels().select (3, ChangeOrigin::window()); },
              request ("/channel/3/link", RemoteArgument::int32 (1)),
              { "/channel/3/link i 1", "/status/selected-channel i 3" } },
        Row { "SelectTheSecondOfAPair", [] (Window& w)
              { w.channels().setLinked (2, true); },
              request ("/channel/select", RemoteArgument::int32 (4)),
              { "/status/selected-channel i 3" } },
        Row { "Mono", {}, request ("/output/mono", RemoteArgument::int32 (1)), { "/status/mono i 1" } },
        Row { "Swap", {}, request ("/output/swap", RemoteArgument::int32 (1)), { "/status/swap i 1" } },
        Row { "PolarityLeft", {}, request ("/output/polarity/left", RemoteArgument::int32 (1)), { "/status/polarity/left i 1" } },
        Row { "PolarityRight", {}, request ("/output/polarity/right", RemoteArgument::int32 (1)), { "/status/polarity/right i 1" } },
        Row { "SpeakersBPair", {}, request ("/output/speakers/b/pair", RemoteArgument::int32 (2)), { "/status/speakers/b/pair i 2" } },
        Row { "SpeakersB", [] (Window& w)
              { w.monitorSection().setSpeakersBPair (2); },
              request ("/output/speakers", RemoteArgument::int32 (1)),
              { "/status/speakers i 1" } },
        Row { "TakingBsPairWhileBPlays", [] (Window& w)
              {
                  w.monitorSection().setSpeakersBPair (2);
                  w.monitorSection().setSwitch (MonitorSection::Switch::speakersB, true); },
              request ("/output/speakers/b/pair", RemoteArgument::int32 (-1)),
              { "/status/speakers i 0", "/status/speakers/b/pair i -1" } },
        Row { "TrimA", {}, request ("/output/speakers/a/trim", RemoteArgument::float32 (-6.0f)), { "/status/speakers/a/trim f -6.000" } },
        Row { "TrimB", {}, request ("/output/speakers/b/trim", RemoteArgument::int32 (3)), { "/status/speakers/b/trim f 3.000" } },
        Row { "StoreTheGainAsReference", [] (Window& w)
              { w.monitorSection().setReferenceDb (-20.0f); },
              { "/output/gain/reference/set", {} },
              { "/status/gain/reference f 0.000" } },
        Row { "StoreAReference", {}, request ("/output/gain/reference/set", RemoteArgument::float32 (-12.0f)), { "/status/gain/reference f -12.000" } },
        Row { "RecallTheReference", [] (Window& w)
              { w.monitorSection().setReferenceDb (-12.0f); },
              { "/output/gain/reference", {} },
              { "/status/gain f -12.000" } }),
    CaseName {});

// Clearing every custom name reports only the two renamed channels, each once and back to its
// device name; channels that were never renamed send nothing.
TEST (RemoteOnce, ClearAllNamesInTheWindowReportsEachNameOnce)
{
    Window w;
    w.channels().rename (1, "Bass");
    w.channels().rename (4, "Vox");
    // Drains the two rename reports, so only the reports from clearing are compared.
    w.take (2);

    w.channels().clearAllNames();

    // Indices 1 and 4 are channels 2 and 5 over OSC. The names come from the first device's
    // inputs.
    EXPECT_EQ (w.take (2), juce::StringArray ({ "/channel/2/name s In 2", "/channel/5/name s In 5" }));
}
} // namespace
