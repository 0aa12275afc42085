// Arbitrary datagrams on the listen port: the decoder and the controller behind
// it never crash, and the routing state stays within what the
// address table allows.

#include "ControllerFuzzing.h"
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& r = fuzzRig<Rig>();
    r.osc.timerCallback(); // every input gets past the rate limit
    r.peer.write ("127.0.0.1", r.osc.getListeningPort(), data, (int) juce::jmin (size, (size_t) 65000));

    // Let the receive thread decode it and the message thread handle it.
    const auto end = juce::Time::getMillisecondCounter() + 3;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::yield();

    trapUnlessRoutingInBounds (r);
    return 0;
}
