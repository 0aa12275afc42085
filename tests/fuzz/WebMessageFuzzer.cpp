// Arbitrary WebSocket text messages, up to the server's 4 KB bound: the web
// transport and the commands behind it never crash, and the routing state stays
// within what the address table allows.

#include "remote/web/WebRemoteController.h"
#include "support/ControllerRig.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace
{
/** Browsers that take everything and keep nothing. */
struct NoBrowsers : WebClientLink
{
    void sendTo (int, const std::string&, std::string) override {}
    void sendToAll (const std::string&, std::string) override {}
    void sendMetersToAll (std::string) override {}
    int getClientCount() const noexcept override { return 1; }
};

struct Rig : ControllerRig
{
    NoBrowsers browsers;
    WebRemoteController web { commands, browsers };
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
    r.web.handleText (1, std::string (reinterpret_cast<const char*> (data), std::min (size, (size_t) 4096)));

    const auto channel = r.router.getSelectedInputChannel();
    const auto gain = r.router.getGain();

    if (channel < -1 || channel > 127 || r.router.getSelectedOutputPair() > 63 || ! (gain >= 0.0f && gain <= 10.0f))
        __builtin_trap();

    return 0;
}
