// The OSC controller: handled messages per second (dispatch, checks, routing-state
// change and reply building, with no feedback target), and the time from a
// "/channel/select" datagram arriving on the listen port to the routing state
// changing (socket, receive thread, hand-over to the message thread, handler);
// and one meter tick for 32 inputs and 16 meter subscribers: the 20 Hz rule, the
// frames patched in place, and both datagrams sent to every subscriber.

#include "remote/osc/OSCDatagramSender.h"
#include "remote/osc/OSCDestinationSet.h"
#include "remote/osc/OSCMeterFrames.h"
#include "support/AllocationCounter.h"
#include "support/ControllerRig.h"
#include "support/MessagePump.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <juce_osc/juce_osc.h>

namespace
{
struct Rig : ControllerRig
{
    Rig()
    {
        osc.setFeedbackTarget ({}, 0);
    }
};

void BM_HandledMessages (benchmark::State& state)
{
    Rig rig;
    const RemoteMessage gain { "/output/gain/linear", { RemoteArgument::float32 (0.5f) } };
    const RemoteMessage query { "/status/gain", {} };
    const RemoteMessage unknown { "/not/an/address", {} };

    for (auto _ : state)
    {
        rig.osc.timerCallback(); // keep the rate limit out of the measurement
        rig.osc.handleMessage (gain);
        rig.osc.handleMessage (query);
        rig.osc.handleMessage (unknown);
    }

    state.SetItemsProcessed (state.iterations() * 3);
}

void BM_SelectLatencyOverUdp (benchmark::State& state)
{
    Rig rig;
    OSCSettings settings;
    settings.enabled = true;
    settings.listenPort = 47100;
    settings.feedbackPort = 0;
    rig.osc.applySettings (settings);

    juce::OSCSender peer;
    peer.connect ("127.0.0.1", rig.osc.getListeningPort());
    int channel = 1;

    for (auto _ : state)
    {
        rig.osc.timerCallback(); // the rate limit would drop most of a fast loop
        channel = channel % 8 + 1;
        peer.send (juce::OSCMessage ("/channel/select", channel));

        while (rig.router.getSelectedInputChannel() != channel - 1)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::yield();
    }

    // The posted strip selections still queued are harmless; drain them.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

void BM_MeterTick (benchmark::State& state)
{
    constexpr int channels = 32, clients = 16;
    OSCSubscriptions subscriptions ([]
                                    { return 0.0; }); // nobody lapses mid-run
    std::vector<std::unique_ptr<juce::DatagramSocket>> receivers;

    for (int i = 0; i < clients; ++i)
    {
        receivers.push_back (std::make_unique<juce::DatagramSocket> (false));
        receivers.back()->bindToPort (0, "127.0.0.1");
        subscriptions.subscribe (OSCSubscriptions::Kind::meters, { juce::IPAddress (127, 0, 0, 1), receivers.back()->getBoundPort() });
    }

    // A live input moves every tick, so every tick sends.
    std::vector<float> levels[2] = { std::vector<float> (channels, 0.5f), std::vector<float> (channels, 0.25f) };
    OSCMeterFrames frames;
    OSCDatagramSender sender;
    frames.update (levels[1].data(), channels, 0.0f); // lays the datagrams out once
    int tick = 0;
    long datagrams = 0;
    const auto allocationsBefore = allocationCount();

    for (auto _ : state)
    {
        const auto& now = levels[tick++ & 1];

        if (frames.update (now.data(), channels, now[0]))
        {
            const auto destinations = OSCDestinationSet::forMeters (subscriptions);
            const auto& in = frames.getInputDatagram();
            const auto& out = frames.getOutputDatagram();
            datagrams += sender.sendToAll (destinations, in.getData(), in.getSize());
            datagrams += sender.sendToAll (destinations, out.getData(), out.getSize());
        }
    }

    state.counters["allocations"] = (double) (allocationCount() - allocationsBefore);
    state.counters["datagrams/tick"] = (double) datagrams / (double) state.iterations();
}
} // namespace

BENCHMARK (BM_HandledMessages);
BENCHMARK (BM_SelectLatencyOverUdp)->Unit (benchmark::kMicrosecond)->UseRealTime();
BENCHMARK (BM_MeterTick)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
