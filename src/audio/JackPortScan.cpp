#include "audio/JackPortScan.h"

#include "audio/JackClientName.h"
#include "audio/JackLibrary.h"

#include <juce_events/juce_events.h>

namespace
{
struct TurnsScan
{
    std::vector<JackPort> ports;
    bool valid = false;
};

/** The graph as scanned in the message loop's current turn. [message thread] */
TurnsScan& turnsScan()
{
    static TurnsScan scan;
    return scan;
}

std::vector<JackPort> scanGraph()
{
    std::vector<JackPort> ports;
    const auto& jack = JackLibrary::get();

    if (! jack.isLoaded())
        return ports;

    jack_status_t status {};
    auto* client = jack.clientOpen (JackClientName::forScan().toRawUTF8(), JackNoStartServer, &status);

    if (client == nullptr)
        return ports;

    if (auto** names = jack.getPorts (client, nullptr, JACK_DEFAULT_AUDIO_TYPE, 0))
    {
        for (auto** name = names; *name != nullptr; ++name)
        {
            const auto full = juce::String::fromUTF8 (*name);
            const auto flags = (unsigned long) jack.portFlags (jack.portByName (client, *name));
            ports.push_back ({ full.upToFirstOccurrenceOf (":", false, false),
                               full.fromFirstOccurrenceOf (":", false, false),
                               (flags & JackPortIsOutput) != 0,
                               (flags & JackPortIsPhysical) != 0 });
        }

        jack.freeMemory (names);
    }

    jack.clientClose (client);
    return ports;
}
} // namespace

std::vector<JackPort> JackPortScan::listPorts()
{
    auto& scan = turnsScan();

    if (scan.valid)
        return scan.ports;

    auto ports = scanGraph();

    // Opening a device lists the graph several times in one go, and every list costs a
    // client of the server (tens of milliseconds). One list serves the whole turn; the
    // next turn, when the graph may have changed, lists it again.
    if (! ports.empty() && juce::MessageManager::existsAndIsCurrentThread()
        && juce::MessageManager::callAsync ([]
                                            { turnsScan() = {}; }))
    {
        scan.ports = ports;
        scan.valid = true;
    }

    return ports;
}
