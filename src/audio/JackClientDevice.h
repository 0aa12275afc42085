#pragma once

#include "audio/JackLibrary.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>

/** A JACK device whose client takes the name it is given (the framework's takes one
    fixed at build time). It behaves as the framework's does, which the rest of the
    app expects: one port per channel of the chosen clients ("in_N", "out_N"), only
    connected ports active and packed together in the callback's buffers, every
    change of the connections reported, and a silent close when the server goes.
    The process callback takes no lock and allocates nothing. [message thread]
*/
class JackClientDevice final : public juce::AudioIODevice
    , private juce::AsyncUpdater
{
public:
    JackClientDevice (const juce::String& clientName, const juce::String& inputClient, const juce::String& outputClient, std::function<void()> onChannelsChanged);
    ~JackClientDevice() override;

    juce::StringArray getOutputChannelNames() override { return portsOf (outputClient, JackPortIsInput); }
    juce::StringArray getInputChannelNames() override { return portsOf (inputClient, JackPortIsOutput); }
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override { return getCurrentBufferSizeSamples(); }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return deviceIsOpen; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override { start (nullptr); }
    bool isPlaying() override { return callback.load() != nullptr; }
    juce::String getLastError() override { return lastError; }

    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    int getXRunCount() const noexcept override { return xruns.load(); }

    const juce::String inputClient, outputClient;

private:
    /** Port flags of the other client's ports: outputs feed the app's inputs. */
    juce::StringArray portsOf (const juce::String& otherClient, unsigned long flags) const;
    void connectPorts (const juce::String& otherClient, unsigned long flags, const juce::BigInteger& wanted, const juce::Array<jack_port_t*>& ours, bool ourIsSource);
    void process (jack_nframes_t frames) noexcept;
    void updateActivePorts();
    void handleAsyncUpdate() override;

    static int processCallback (jack_nframes_t frames, void* arg);
    static int xrunCallback (void* arg);
    static void portConnectCallback (jack_port_id_t, jack_port_id_t, int, void* arg);
    static void shutdownCallback (void* arg);

    const JackLibrary& jack;
    jack_client_t* client = nullptr;
    std::atomic<bool> serverGone { false };
    juce::Array<jack_port_t*> inputPorts, outputPorts;
    /** What the process callback reads: one flag per port, set while it is connected. */
    std::unique_ptr<std::atomic<bool>[]> inputActive, outputActive;
    juce::HeapBlock<const float*> inputBuffers;
    juce::HeapBlock<float*> outputBuffers;
    juce::BigInteger activeInputs, activeOutputs;
    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
    std::atomic<bool> processing { false };
    std::atomic<int> xruns { 0 };
    bool deviceIsOpen = false;
    juce::String lastError;
    std::function<void()> channelsChanged;

    JUCE_DECLARE_NON_COPYABLE (JackClientDevice)
};
