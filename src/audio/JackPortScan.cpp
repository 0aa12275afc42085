#include "audio/JackPortScan.h"

#include "audio/JackClientName.h"

#include <dlfcn.h>

namespace
{
// The few entry points needed, declared as the JACK API has them.
using Client = void;
using Port = void;
constexpr unsigned long portIsOutput = 0x2;
constexpr unsigned long portIsPhysical = 0x4;
constexpr int noStartServer = 0x01;

struct JackApi
{
    Client* (*clientOpen) (const char*, int, int*, ...) = nullptr;
    int (*clientClose) (Client*) = nullptr;
    const char** (*getPorts) (Client*, const char*, const char*, unsigned long) = nullptr;
    Port* (*portByName) (Client*, const char*) = nullptr;
    int (*portFlags) (const Port*) = nullptr;
    void (*freeMemory) (void*) = nullptr;

    bool loaded() const noexcept
    {
        return clientOpen != nullptr && clientClose != nullptr && getPorts != nullptr && portByName != nullptr
               && portFlags != nullptr && freeMemory != nullptr;
    }
};

template <typename Fn>
void bind (void* library, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn> (dlsym (library, name));
}

const JackApi& api()
{
    static const JackApi loaded = []
    {
        JackApi result;
        // The same library the framework opens: under PipeWire's JACK layer the
        // library path makes this PipeWire's.
        auto* library = dlopen ("libjack.so.0", RTLD_LAZY);

        if (library == nullptr)
            library = dlopen ("libjack.so", RTLD_LAZY);

        if (library == nullptr)
            return result;

        bind (library, "jack_client_open", result.clientOpen);
        bind (library, "jack_client_close", result.clientClose);
        bind (library, "jack_get_ports", result.getPorts);
        bind (library, "jack_port_by_name", result.portByName);
        bind (library, "jack_port_flags", result.portFlags);
        bind (library, "jack_free", result.freeMemory);
        return result;
    }();

    return loaded;
}
} // namespace

std::vector<JackPort> JackPortScan::listPorts()
{
    std::vector<JackPort> ports;
    const auto& jack = api();

    if (! jack.loaded())
        return ports;

    int status = 0;
    auto* client = jack.clientOpen (JackClientName::forScan().toRawUTF8(), noStartServer, &status);

    if (client == nullptr)
        return ports;

    if (auto** names = jack.getPorts (client, nullptr, "audio", 0))
    {
        for (auto** name = names; *name != nullptr; ++name)
        {
            const auto full = juce::String::fromUTF8 (*name);
            const auto flags = (unsigned long) jack.portFlags (jack.portByName (client, *name));
            ports.push_back ({ full.upToFirstOccurrenceOf (":", false, false),
                               full.fromFirstOccurrenceOf (":", false, false),
                               (flags & portIsOutput) != 0,
                               (flags & portIsPhysical) != 0 });
        }

        jack.freeMemory (names);
    }

    jack.clientClose (client);
    return ports;
}
