/*
 * Runs one JACK client between the app and two other clients of the graph, with one port per
 * channel of each. The constructor registers the ports. open() installs the library callbacks,
 * activates the client and connects the chosen channels. Connection callbacks then trigger an
 * update on the message thread that recomputes the connected ports and restarts the app's callback
 * around the change. process() runs on JACK's thread and reads only atomics and preallocated
 * arrays, and once the server shuts down no call reaches it.
 */
#include "audio/JackClientDevice.h"

#include <cerrno>
#include <thread>

// When the library lacks any entry point or the open fails, client stays null, and every other
// method then does nothing or reports an error.
JackClientDevice::JackClientDevice (const juce::String& clientName, const juce::String& inputClientName, const juce::String& outputClientName, std::function<void()> onChannelsChanged)
    : juce::AudioIODevice (outputClientName.isEmpty() ? inputClientName : outputClientName, "JACK"), inputClient (inputClientName), outputClient (outputClientName), jack (JackLibrary::get()), channelsChanged (std::move (onChannelsChanged))
{
    if (! jack.isLoaded())
        return;

    jack_status_t status {};
    // The exact name: under a session manager the connections are restored by it.
    client = jack.clientOpen (clientName.toRawUTF8(), (jack_options_t) (JackNoStartServer | JackUseExactName), &status);

    if (client == nullptr)
    {
        juce::Logger::writeToLog ("JACK client " + clientName + " could not be opened (status " + juce::String ((int) status) + ")");
        return;
    }

    // Port counts follow the other clients' ports as listed now: our inputs mirror the input
    // client's outputs, and our outputs mirror the output client's inputs.
    const auto ins = getInputChannelNames().size();
    const auto outs = getOutputChannelNames().size();

    for (int k = 0; k < ins; ++k)
        inputPorts.add (jack.portRegister (client, ("in_" + juce::String (k + 1)).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));

    for (int k = 0; k < outs; ++k)
        outputPorts.add (jack.portRegister (client, ("out_" + juce::String (k + 1)).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));

    inputActive.reset (new std::atomic<bool>[(size_t) ins + 1]);
    outputActive.reset (new std::atomic<bool>[(size_t) outs + 1]);

    // All flags start false, so process() passes no buffer on until updateActivePorts() has seen a
    // connection.
    for (int k = 0; k <= ins; ++k)
        inputActive[(size_t) k].store (false);

    for (int k = 0; k <= outs; ++k)
        outputActive[(size_t) k].store (false);

    inputBuffers.calloc ((size_t) ins + 1);
    outputBuffers.calloc ((size_t) outs + 1);
}

JackClientDevice::~JackClientDevice()
{
    // close() runs first, so the callback is told it stopped and the client is deactivated while
    // the server is still there. A queued update is then cancelled so that it is not delivered.
    close();
    cancelPendingUpdate();

    // A client whose server died is not closed: the library would wait for it.
    if (client != nullptr && ! serverGone.load())
        jack.clientClose (client);
}

juce::StringArray JackClientDevice::portsOf (const juce::String& otherClient, unsigned long flags) const
{
    juce::StringArray names;

    if (client == nullptr || otherClient.isEmpty())
        return names;

    // Full port names are "client:port". Only the other client's ports are kept, as short names in
    // the library's order, so index k here is channel k. For example, "system:capture_1" gives
    // client "system" and channel "capture_1".
    if (auto** ports = jack.getPorts (client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags))
    {
        for (auto** port = ports; *port != nullptr; ++port)
        {
            const auto full = juce::String::fromUTF8 (*port);

            if (full.upToFirstOccurrenceOf (":", false, false) == otherClient)
                names.add (full.fromFirstOccurrenceOf (":", false, false));
        }

        jack.freeMemory (ports);
    }

    return names;
}

juce::Array<double> JackClientDevice::getAvailableSampleRates()
{
    juce::Array<double> rates;

    // The server fixes the rate and buffer size, so each list has one entry, and open() ignores
    // the requested ones.
    if (client != nullptr)
        rates.add ((double) jack.sampleRate (client));

    return rates;
}

juce::Array<int> JackClientDevice::getAvailableBufferSizes()
{
    juce::Array<int> sizes;

    if (client != nullptr)
        sizes.add ((int) jack.bufferSize (client));

    return sizes;
}

int JackClientDevice::getCurrentBufferSizeSamples()
{
    return client != nullptr && ! serverGone.load() ? (int) jack.bufferSize (client) : 0;
}

double JackClientDevice::getCurrentSampleRate()
{
    return client != nullptr && ! serverGone.load() ? (double) jack.sampleRate (client) : 0.0;
}

//==============================================================================
juce::String JackClientDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double, int)
{
    if (client == nullptr || serverGone.load())
    {
        lastError = "No JACK client running";
        return lastError;
    }

    lastError.clear();
    // Closing first deactivates a client left active by an earlier open, so its callbacks can be
    // installed again.
    close();

    xruns.store (0);
    // The callbacks are set before activation, while the client is inactive, each with this object
    // as its argument.
    jack.setProcess (client, processCallback, this);
    jack.setPortConnect (client, portConnectCallback, this);
    jack.setXrun (client, xrunCallback, this);
    jack.onShutdown (client, shutdownCallback, this);

    if (jack.activate (client) != 0)
    {
        lastError = "The JACK client could not be activated";
        return lastError;
    }

    // Marked open before connecting. updateActivePorts() then activates what the connections made
    // live, without waiting for the asynchronous update.
    deviceIsOpen = true;
    connectPorts (inputClient, JackPortIsOutput, inputChannels, inputPorts, false);
    connectPorts (outputClient, JackPortIsInput, outputChannels, outputPorts, true);
    updateActivePorts();
    return lastError;
}

void JackClientDevice::connectPorts (const juce::String& otherClient, unsigned long flags, const juce::BigInteger& wanted, const juce::Array<jack_port_t*>& ours, bool ourIsSource)
{
    const auto theirs = portsOf (otherClient, flags);

    // Channel k of the other client pairs with our port k. Only bits set in wanted are connected,
    // and EEXIST (already connected) is not logged.
    for (int k = 0; k < theirs.size() && k < ours.size(); ++k)
    {
        if (! wanted[k])
            continue;

        const auto other = otherClient + ":" + theirs[k];
        const auto* own = jack.portName (ours.getUnchecked (k));
        const auto error = ourIsSource ? jack.connect (client, own, other.toRawUTF8()) : jack.connect (client, other.toRawUTF8(), own);

        if (error != 0 && error != EEXIST)
            juce::Logger::writeToLog ("JACK: cannot connect " + other + " (error " + juce::String (error) + ")");
    }
}

void JackClientDevice::close()
{
    // Stopping first tells the callback it stopped. The client is then deactivated, and its
    // callbacks get a null argument, which the static callbacks skip.
    stop();

    if (client != nullptr && deviceIsOpen && ! serverGone.load())
    {
        jack.deactivate (client);
        jack.setProcess (client, processCallback, nullptr);
        jack.setPortConnect (client, portConnectCallback, nullptr);
        jack.setXrun (client, xrunCallback, nullptr);
    }

    deviceIsOpen = false;
}

void JackClientDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (! deviceIsOpen || newCallback == callback.load())
        return;

    // The new callback is prepared before it is installed, so its first block finds it ready.
    if (newCallback != nullptr)
        newCallback->audioDeviceAboutToStart (this);

    auto* old = callback.exchange (newCallback);

    // The old callback may still be running one block: it is told it stopped after that.
    while (processing.load())
        std::this_thread::yield();

    if (old != nullptr)
        old->audioDeviceStopped();
}

//==============================================================================
void JackClientDevice::process (jack_nframes_t frames) noexcept
{
    // processing brackets the block so that start() can wait out a callback that is being
    // replaced.
    processing.store (true);
    int ins = 0, outs = 0;

    for (int k = 0; k < inputPorts.size(); ++k)
        if (inputActive[(size_t) k].load (std::memory_order_relaxed))
            if (auto* buffer = static_cast<const float*> (jack.portBuffer (inputPorts.getUnchecked (k), frames)))
                inputBuffers[ins++] = buffer;

    for (int k = 0; k < outputPorts.size(); ++k)
        if (outputActive[(size_t) k].load (std::memory_order_relaxed))
            if (auto* buffer = static_cast<float*> (jack.portBuffer (outputPorts.getUnchecked (k), frames)))
                outputBuffers[outs++] = buffer;

    if (auto* current = callback.load(); current != nullptr && ins + outs > 0)
        current->audioDeviceIOCallbackWithContext (inputBuffers.get(), ins, outputBuffers.get(), outs, (int) frames, {});
    else
        for (int k = 0; k < outs; ++k)
            juce::FloatVectorOperations::clear (outputBuffers[k], (int) frames);

    processing.store (false);
}

void JackClientDevice::updateActivePorts()
{
    if (client == nullptr || serverGone.load())
        return;

    juce::BigInteger ins, outs;

    for (int k = 0; k < inputPorts.size(); ++k)
        if (jack.portConnected (inputPorts.getUnchecked (k)) > 0)
            ins.setBit (k);

    for (int k = 0; k < outputPorts.size(); ++k)
        if (jack.portConnected (outputPorts.getUnchecked (k)) > 0)
            outs.setBit (k);

    // Unchanged connections return early, so a connection callback that changes nothing restarts
    // nothing.
    if (ins == activeInputs && outs == activeOutputs)
        return;

    // The callback is restarted around the change, so it prepares for the new packing.
    auto* running = callback.load();
    stop();

    activeInputs = ins;
    activeOutputs = outs;

    for (int k = 0; k < inputPorts.size(); ++k)
        inputActive[(size_t) k].store (ins[k]);

    for (int k = 0; k < outputPorts.size(); ++k)
        outputActive[(size_t) k].store (outs[k]);

    if (running != nullptr)
        start (running);

    // The owner hears of the new channel set after the restart; the device type passes its change
    // listeners here.
    if (channelsChanged)
        channelsChanged();
}

void JackClientDevice::handleAsyncUpdate()
{
    // Runs on the message thread for both connection changes and shutdown. After a shutdown,
    // close() leaves the server alone and only stops the callback.
    if (serverGone.load())
    {
        close();
        return;
    }

    updateActivePorts();
}

int JackClientDevice::processCallback (jack_nframes_t frames, void* arg)
{
    // A null argument, set by close(), means the device takes no more blocks.
    if (arg != nullptr)
        static_cast<JackClientDevice*> (arg)->process (frames);

    return 0;
}

int JackClientDevice::xrunCallback (void* arg)
{
    if (arg != nullptr)
        ++static_cast<JackClientDevice*> (arg)->xruns;

    return 0;
}

void JackClientDevice::portConnectCallback (jack_port_id_t, jack_port_id_t, int, void* arg)
{
    if (arg != nullptr)
        static_cast<JackClientDevice*> (arg)->triggerAsyncUpdate();
}

void JackClientDevice::shutdownCallback (void* arg)
{
    // On the library's thread: the device is closed on the message thread.
    if (auto* device = static_cast<JackClientDevice*> (arg))
    {
        device->serverGone.store (true);
        device->triggerAsyncUpdate();
    }
}
