/*
 * Tests WebRemoteController against a fake browser link. JSON requests go in through handleText,
 * and replies and broadcasts are captured per client. The shared remote command table must give
 * the same replies and effects as over OSC. describe turns each sent JSON text into a compact
 * line, so expectations can be written as strings. WebRig joins the shared controller rig with the
 * fake browsers; its send clears the capture, handles one text, then pumps the message loop for 80
 * ms so replies posted for later arrive.
 */
#include "remote/web/WebRemoteController.h"
#include "remote/web/WebMessageCodec.h"
#include "support/CaseName.h"
#include "support/MessagePump.h"
#include "support/RemoteCommandCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Undecodable text comes back marked as such. 'i' and 'h' print as " i ", 'd' as " f " with three
// decimals, and 's' as " s ", so 0.0 gives "f 0.000".
juce::String describe (const std::string& json)
{
    const auto message = WebMessageCodec::decode (json);

    if (! message.has_value())
        return "undecodable: " + juce::String (json);

    auto text = message->address;

    for (const auto& argument : message->arguments)
    {
        if (argument.type == 'i' || argument.type == 'h')
            text << " i " << juce::String (argument.integer);
        else if (argument.type == 'd')
            text << " f " << juce::String (argument.number, 3);
        else if (argument.type == 's')
            text << " s " << argument.text;
    }

    return text;
}

/** The browsers, as the controller sees them: one or more, each message caught. */
struct Browsers : WebClientLink
{
    // Each line starts with the receiving client's number. sendToAll fans out to clients 1 up to
    // clients, so a broadcast with three clients yields three lines.
    void sendTo (int client, const std::string&, std::string text) override { received.add (juce::String (client) + " " + describe (text)); }
    void sendToAll (const std::string&, std::string text) override
    {
        for (int client = 1; client <= clients; ++client)
            received.add (juce::String (client) + " " + describe (text));
    }
    // Meter frames are kept raw, as they are binary.
    void sendMetersToAll (std::string frame) override { frames.push_back (std::move (frame)); }
    int getClientCount() const noexcept override { return clients; }

    int clients = 1;
    juce::StringArray received;
    std::vector<std::string> frames;
};

/** The shared commands with their OSC transport and the web transport side by side. */
struct WebRig : ControllerRig
{
    WebRig()
    {
        // Two pair names, so the full-state test can look for them.
        commands.getPairNames = []
        { return juce::StringArray { "Out 1-2", "Out 3-4" }; };
    }

    juce::StringArray send (const std::string& text, int client = 1)
    {
        browsers.received.clear();
        web.handleText (client, text);
        pumpMessages (80);
        return browsers.received;
    }

    juce::StringArray send (const RemoteMessage& message, int client = 1) { return send (WebMessageCodec::encode (message), client); }

    Browsers browsers;
    WebRemoteController web { commands, browsers };
};

/** JSON has no NaN or infinity: such rows cannot be sent by a browser. */
std::vector<RemoteCommandCase> casesJsonCanCarry()
{
    std::vector<RemoteCommandCase> cases;

    // Keeps only rows whose arguments all have finite number fields.
    for (const auto& c : remoteCommandCases())
        if (std::all_of (c.request.arguments.begin(), c.request.arguments.end(), [] (const RemoteArgument& a)
                         { return std::isfinite (a.number); }))
            cases.push_back (c);

    return cases;
}

class WebAddressTable : public ::testing::TestWithParam<RemoteCommandCase>
{
};

TEST_P (WebAddressTable, EachRequestGetsTheSameReplyAndEffectAsOverOSC)
{
    WebRig rig;
    juce::StringArray expected;

    // Each expected reply is prefixed with client 1, the default sender.
    for (const auto& reply : GetParam().replies)
        expected.add ("1 " + reply);

    EXPECT_EQ (rig.send (GetParam().request).joinIntoString (" | "), expected.joinIntoString (" | "));
    // The row's own check then inspects the rig's state after the request.
    GetParam().check (rig);
}

INSTANTIATE_TEST_SUITE_P (Requests, WebAddressTable, ::testing::ValuesIn (casesJsonCanCarry()), CaseName {});

//==============================================================================
TEST (WebRemoteController, AChangeReachesEveryBrowserOnceAndARepliedQueryOnlyTheOneThatAsked)
{
    WebRig rig;
    rig.browsers.clients = 3;

    // A mute from client 2 goes to all three browsers; a query from client 3 is answered only to
    // it.
    EXPECT_EQ (rig.send (message ("/output/mute", 1), 2), juce::StringArray ({ "1 /status/mute i 1", "2 /status/mute i 1", "3 /status/mute i 1" }));
    EXPECT_EQ (rig.send (message ("/status/gain"), 3), juce::StringArray ({ "3 /status/gain f 0.000" }));

    // A change from another source (the window, OSC, a file) reaches them too.
    rig.browsers.received.clear();
    // A change made through the rig's OSC side is broadcast to every browser too.
    rig.osc.handleMessage (message ("/channel/select", 4));
    pumpMessages (80);
    EXPECT_EQ (rig.browsers.received, juce::StringArray ({ "1 /status/selected-channel i 4", "2 /status/selected-channel i 4", "3 /status/selected-channel i 4" }));
}

TEST (WebRemoteController, AnotherOutputDeviceSendsItsPairsToEveryBrowserOnce)
{
    WebRig rig;
    rig.browsers.clients = 2;
    rig.commands.getPairNames = []
    { return juce::StringArray { "1-2: main", "3-4: phones" }; };

    // The device change is broadcast at once; the pair list follows on a meter tick, and the
    // second tick sends nothing more.
    rig.commands.report ("/device/output/selected", juce::String ("Studio"), ChangeOrigin::device());
    rig.web.meterTick();
    rig.web.meterTick();

    EXPECT_EQ (rig.browsers.received, juce::StringArray ({ "1 /device/output/selected s Studio", "2 /device/output/selected s Studio", "1 /status/output-pairs s 1-2: main s 3-4: phones", "2 /status/output-pairs s 1-2: main s 3-4: phones" }));
}

TEST (WebRemoteController, AMalformedMessageIsAnsweredToItsSenderAndChangesNothing)
{
    const auto malformed = juce::String ("/error s ") + WebMessageCodec::malformedText;

    // Rows include non-objects, a missing or non-string address, an address without the leading
    // slash, args that are not an array or that nest arrays or objects, numbers the codec refuses,
    // and raw bytes; each must be answered to client 2 alone.
    for (const std::string text : { "", "not json", "[1,2]", "{\"args\":[3]}", "{\"address\":3}", "{\"address\":\"channel/select\",\"args\":[3]}", "{\"address\":\"/channel/select\",\"args\":3}", "{\"address\":\"/channel/select\",\"args\":[[3]]}", "{\"address\":\"/channel/select\",\"args\":[{\"a\":1}]}", "{\"address\":\"/channel/select\",\"args\":[4444444444444444444]}", "{\"address\":\"/channel/select\",\"args\":[-99999999999999999999.5]}", "{\"address\":\"/channel/select\",\"args\":['\"', 4444444444444444444]}", "[\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3]" })
    {
        WebRig rig;
        EXPECT_EQ (rig.send (text, 2), juce::StringArray ("2 " + malformed)) << text;
        // The selection stays at -1, so no row reached a command.
        EXPECT_EQ (rig.channels.getSelectedIndex(), -1);
    }
}

TEST (WebRemoteController, LongDigitRunsInsideStringsAreText)
{
    // A long run of digits inside a string stays text, and the escaped quotes come out unescaped.
    EXPECT_EQ (describe ("{\"address\":\"/channel/2/name\",\"args\":[\"Take 12345678901234567890 \\\"b\\\"\"]}"),
               "/channel/2/name s Take 12345678901234567890 \"b\"");
}

TEST (WebRemoteController, AConnectingBrowserGetsTheWholeStateAndNoOtherDoes)
{
    WebRig rig;
    rig.browsers.clients = 2;
    // Channel index 2 appears as /channel/3, so addresses count channels from one.
    rig.channels.rename (2, "Keys");
    rig.switches.setDim (true, ChangeOrigin::window());
    rig.browsers.received.clear();

    rig.web.clientConnected (2);

    const auto& got = rig.browsers.received;
    // got[0] specifically must be the channel count line, not merely somewhere in the list.
    EXPECT_EQ (got[0], "2 /status/channel-count i 8") << "the strips come before what refers to them";

    for (const auto* line : { "2 /status/selected-channel i 0", "2 /status/output-pairs s Out 1-2 s Out 3-4", "2 /status/selected-output-pair i 0", "2 /status/gain f 0.000", "2 /status/dim i 1", "2 /status/mute i 0", "2 /status/clipped", "2 /device/input/selected s Eight", "2 /device/output/selected s Eight", "2 /channel/3/name s Keys", "2 /channel/8/name s In 8" })
        EXPECT_TRUE (got.contains (line)) << line << "\n"
                                          << got.joinIntoString ("\n");

    // Every line went to client 2; client 1 got nothing.
    for (const auto& line : got)
        EXPECT_TRUE (line.startsWith ("2 ")) << line;
}

TEST (WebRemoteController, MeterFramesCarryTheMetersPositionsOutputFirst)
{
    WebRig rig;
    // The input levels include values outside 0 to 1.
    rig.commands.readMeterLevels = [] (std::vector<float>& inputs, float& output)
    {
        inputs = { 0.5f, 1.5f, -1.0f };
        output = 0.25f;
    };

    rig.web.meterTick();
    ASSERT_EQ (rig.browsers.frames.size(), 1u);
    const auto& frame = rig.browsers.frames.front();
    ASSERT_EQ (frame.size(), 4 * sizeof (float));
    float levels[4];
    std::memcpy (levels, frame.data(), sizeof (levels));
    // The output comes first, then the inputs, with 1.5 stored as 1.0 and -1.0 as 0.0, as four
    // floats of raw bytes.
    EXPECT_EQ (std::vector<float> (levels, levels + 4), std::vector<float> ({ 0.25f, 0.5f, 1.0f, 0.0f }));

    rig.browsers.clients = 0;
    // With no clients, meterTick sends no frame.
    rig.web.meterTick();
    EXPECT_EQ (rig.browsers.frames.size(), 1u) << "no browser, no frame";
}
} // namespace
