/*
 * Checks DeviceChannelRules, which decides which of a JACK client's source ports to offer as
 * inputs and recognises PipeWire's ALSA devices by name. Each table row gives a port graph, a
 * client and that client's port names in the framework's order. jackInputs must return the
 * positions in that name list to offer, and jackClientHasInputs whether the client has any input
 * at all. An interface keeps only its physical capture ports, while a program keeps every port.
 */
#include "audio/DeviceChannelRules.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
// Port fields in order: client, port name, whether the port is a source, whether it is physical.
JackPort source (const char* client, const char* name, bool physical) { return { client, name, true, physical }; }
JackPort sink (const char* client, const char* name, bool physical) { return { client, name, false, physical }; }

/** A PipeWire card as its JACK layer shows it: capture ports, playback ports and
    the sink's monitor ports, under one client. */
std::vector<JackPort> pipeWireCard (const char* client)
{
    std::vector<JackPort> ports;

    // Six ports per card: capture ports are physical sources and playback ports physical sinks.
    // The monitor ports are the only sources that are not physical.
    for (const auto* stem : { "capture_AUX", "playback_AUX", "monitor_AUX" })
        for (int k = 0; k < 2; ++k)
        {
            const auto name = juce::String (stem) + juce::String (k);
            const auto isCapture = juce::String (stem) == "capture_AUX";
            const auto isPlayback = juce::String (stem) == "playback_AUX";
            ports.push_back ({ client, name, ! isPlayback, isCapture || isPlayback });
        }

    return ports;
}

struct JackInputCase
{
    const char* name;
    std::vector<JackPort> graph;
    juce::String client;
    juce::StringArray channelNames; // the client's source ports, as the framework lists them
    // Positions in channelNames, not in the graph, of the ports expected to be offered.
    std::vector<int> expected;
    bool hasInputs;

    friend void PrintTo (const JackInputCase& c, std::ostream* os) { *os << c.name; }
};

class JackInputs : public ::testing::TestWithParam<JackInputCase>
{
};

TEST_P (JackInputs, OnlyRealCapturePortsOfAnInterfaceAndEveryPortOfAProgram)
{
    const auto& c = GetParam();
    const auto offered = DeviceChannelRules::jackInputs (c.client, c.channelNames, c.graph);

    // The result is copied into a vector so it compares element by element with the expected list.
    EXPECT_EQ (std::vector<int> (offered.begin(), offered.end()), c.expected);
    EXPECT_EQ (DeviceChannelRules::jackClientHasInputs (c.client, c.graph), c.hasInputs);
}

std::vector<JackPort> cardWithProgram()
{
    auto graph = pipeWireCard ("Test Card");
    graph.push_back (source ("player", "out_L", false));
    graph.push_back (source ("player", "out_R", false));
    graph.push_back (sink ("player", "in_1", false));
    return graph;
}

// MonitorsListedFirst shows the result follows the name order, with the captures at positions 1
// and 3. A sink with only a monitor source offers nothing and has no inputs. midi_out is unknown
// to the graph and is dropped for an interface, while the player keeps both its non-physical
// ports.
INSTANTIATE_TEST_SUITE_P (
    Table,
    JackInputs,
    ::testing::Values (
        JackInputCase { "PipeWireCardWithoutItsMonitors", pipeWireCard ("Test Card"), "Test Card", { "capture_AUX0", "capture_AUX1", "monitor_AUX0", "monitor_AUX1" }, { 0, 1 }, true },
        JackInputCase { "MonitorsListedFirstAreSkippedToo", pipeWireCard ("Test Card"), "Test Card", { "monitor_AUX0", "capture_AUX0", "monitor_AUX1", "capture_AUX1" }, { 1, 3 }, true },
        JackInputCase { "ASinkAloneIsNoInput",
                        { sink ("Speakers", "playback_FL", true), source ("Speakers", "monitor_FL", false) },
                        "Speakers",
                        { "monitor_FL" },
                        {},
                        false },
        JackInputCase { "AProgramKeepsEveryPort", cardWithProgram(), "player", { "out_L", "out_R" }, { 0, 1 }, true },
        JackInputCase { "APortTheScanDoesNotKnowIsNoInputOfAnInterface", pipeWireCard ("Test Card"), "Test Card", { "capture_AUX0", "midi_out" }, { 0 }, true },
        JackInputCase { "JackdSystemKeepsItsCaptures",
                        { source ("system", "capture_1", true), source ("system", "capture_2", true), sink ("system", "playback_1", true) },
                        "system",
                        { "capture_1", "capture_2" },
                        { 0, 1 },
                        true }),
    CaseName {});

// The PipeWire server name and ALSA's default device running through it are recognised; a hardware
// card name and "(No Device)" are not.
TEST (PipeWireAlsa, ItsDevicesAreKnownByName)
{
    EXPECT_TRUE (DeviceChannelRules::isPipeWireAlsaDevice ("PipeWire Sound Server"));
    EXPECT_TRUE (DeviceChannelRules::isPipeWireAlsaDevice ("Default ALSA Output (currently PipeWire Media Server)"));
    EXPECT_FALSE (DeviceChannelRules::isPipeWireAlsaDevice ("HDA Intel PCH; ALC892 Analog"));
    EXPECT_FALSE (DeviceChannelRules::isPipeWireAlsaDevice ("(No Device)"));
}
} // namespace
