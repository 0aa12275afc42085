// The OSC controller: handled messages per second (dispatch, checks, routing-state
// change and reply building, with no feedback target), and the time from a
// "/channel/select" datagram arriving on the listen port to the routing state
// changing (socket, receive thread, hand-over to the message thread, handler).

#include "support/ControllerRig.h"
#include "support/MessagePump.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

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
    const juce::OSCMessage gain ("/output/gain/linear", 0.5f);
    const juce::OSCMessage query ("/status/gain");
    const juce::OSCMessage unknown ("/not/an/address");

    for (auto _ : state)
    {
        rig.osc.timerCallback(); // keep the rate limit out of the measurement
        rig.osc.oscMessageReceived (gain);
        rig.osc.oscMessageReceived (query);
        rig.osc.oscMessageReceived (unknown);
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
} // namespace

BENCHMARK (BM_HandledMessages);
BENCHMARK (BM_SelectLatencyOverUdp)->Unit (benchmark::kMicrosecond)->UseRealTime();

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
