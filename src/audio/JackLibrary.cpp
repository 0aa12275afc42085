/*
 * Loads the JACK library with dlopen on first use and fills one pointer per entry point with
 * dlsym. Callers check isLoaded() before making any call.
 */
#include "audio/JackLibrary.h"

#include <dlfcn.h>
#include <initializer_list>

namespace
{
template <typename Fn>
void bind (void* library, const char* name, Fn& fn)
{
    // dlsym gives null for a symbol the library lacks, which leaves that pointer null.
    fn = reinterpret_cast<Fn> (dlsym (library, name));
}
} // namespace

bool JackLibrary::isLoaded() const noexcept
{
    // True only when every one of the 19 entry points was found; a single missing symbol makes the
    // whole library count as absent.
    for (const auto loaded : { clientOpen != nullptr, clientClose != nullptr, activate != nullptr, deactivate != nullptr, getPorts != nullptr, freeMemory != nullptr, portRegister != nullptr, portName != nullptr, portByName != nullptr, portFlags != nullptr, portBuffer != nullptr, portConnected != nullptr, connect != nullptr, sampleRate != nullptr, bufferSize != nullptr, setProcess != nullptr, setPortConnect != nullptr, setXrun != nullptr, onShutdown != nullptr })
        if (! loaded)
            return false;

    return true;
}

const JackLibrary& JackLibrary::get()
{
    // As a function-local static, the loading runs once even when several threads ask. The handle
    // is kept open for the program's life, so the pointers stay valid.
    static const JackLibrary library = []
    {
        JackLibrary result;
        auto* handle = dlopen ("libjack.so.0", RTLD_LAZY);

        // The versioned name is tried first, then the unversioned one. With neither found, every
        // pointer stays null.
        if (handle == nullptr)
            handle = dlopen ("libjack.so", RTLD_LAZY);

        if (handle == nullptr)
            return result;

        bind (handle, "jack_client_open", result.clientOpen);
        bind (handle, "jack_client_close", result.clientClose);
        bind (handle, "jack_activate", result.activate);
        bind (handle, "jack_deactivate", result.deactivate);
        bind (handle, "jack_get_ports", result.getPorts);
        bind (handle, "jack_free", result.freeMemory);
        bind (handle, "jack_port_register", result.portRegister);
        bind (handle, "jack_port_name", result.portName);
        bind (handle, "jack_port_by_name", result.portByName);
        bind (handle, "jack_port_flags", result.portFlags);
        bind (handle, "jack_port_get_buffer", result.portBuffer);
        bind (handle, "jack_port_connected", result.portConnected);
        bind (handle, "jack_connect", result.connect);
        bind (handle, "jack_get_sample_rate", result.sampleRate);
        bind (handle, "jack_get_buffer_size", result.bufferSize);
        bind (handle, "jack_set_process_callback", result.setProcess);
        bind (handle, "jack_set_port_connect_callback", result.setPortConnect);
        bind (handle, "jack_set_xrun_callback", result.setXrun);
        bind (handle, "jack_on_shutdown", result.onShutdown);
        return result;
    }();

    return library;
}
