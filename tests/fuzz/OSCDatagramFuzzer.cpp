// Arbitrary datagrams on the listen port: the decoder and the controller behind
// it never crash, and the routing state stays within what the
// address table allows.

#include "support/ControllerRig.h"
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace
{
struct Rig : ControllerRig
{
    Rig()
    {
        OSCSettings settings;
        settings.enabled = true;
        settings.listenPort = 47300;
        settings.feedbackPort = 47399; // replies go out, nobody listens
        osc.applySettings (settings);
    }

    juce::DatagramSocket peer { false };
};

Rig& rig()
{
    // Both live until the process ends: the fuzzer exits without unwinding them.
    static auto* framework = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new Rig();
    juce::ignoreUnused (framework);
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& r = rig();
    r.osc.timerCallback(); // every input gets past the rate limit
    r.peer.write ("127.0.0.1", r.osc.getListeningPort(), data, (int) juce::jmin (size, (size_t) 65000));

    // Let the receive thread decode it and the message thread handle it.
    const auto end = juce::Time::getMillisecondCounter() + 3;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::yield();

    const auto channel = r.router.getSelectedInputChannel();
    const auto gain = r.router.getGain();

    if (channel < -1 || channel > 127 || r.router.getSelectedOutputPair() > 63 || ! (gain >= 0.0f && gain <= 10.0f))
        __builtin_trap();

    return 0;
}
