#pragma once

#include <jack/jack.h>

/** The JACK entry points the app's own device and its port scan use, found in the
    JACK library at run time as the framework does, so that the app starts where none is installed
    (and, under PipeWire's JACK layer, uses PipeWire's). */
struct JackLibrary
{
    decltype (&jack_client_open) clientOpen = nullptr;
    decltype (&jack_client_close) clientClose = nullptr;
    decltype (&jack_activate) activate = nullptr;
    decltype (&jack_deactivate) deactivate = nullptr;
    decltype (&jack_get_ports) getPorts = nullptr;
    decltype (&jack_free) freeMemory = nullptr;
    decltype (&jack_port_register) portRegister = nullptr;
    decltype (&jack_port_name) portName = nullptr;
    decltype (&jack_port_by_name) portByName = nullptr;
    decltype (&jack_port_flags) portFlags = nullptr;
    decltype (&jack_port_get_buffer) portBuffer = nullptr;
    decltype (&jack_port_connected) portConnected = nullptr;
    decltype (&jack_connect) connect = nullptr;
    decltype (&jack_get_sample_rate) sampleRate = nullptr;
    decltype (&jack_get_buffer_size) bufferSize = nullptr;
    decltype (&jack_set_process_callback) setProcess = nullptr;
    decltype (&jack_set_port_connect_callback) setPortConnect = nullptr;
    decltype (&jack_set_xrun_callback) setXrun = nullptr;
    decltype (&jack_on_shutdown) onShutdown = nullptr;

    bool isLoaded() const noexcept;

    /** The library, loaded once; isLoaded() is false where there is none. */
    static const JackLibrary& get();
};
