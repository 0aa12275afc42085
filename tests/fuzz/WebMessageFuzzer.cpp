// Arbitrary WebSocket text messages, up to the server's 4 KB bound: the web
// transport and the commands behind it never crash, and the routing state stays
// within what the address table allows.

#include "ControllerFuzzing.h"
#include "remote/web/WebRemoteController.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& r = fuzzRig<Rig>();
    r.web.handleText (1, std::string (reinterpret_cast<const char*> (data), std::min (size, (size_t) 4096)));

    trapUnlessRoutingInBounds (r);
    return 0;
}
