#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <memory>

/** A device that offers only some channels of another: channel k of this device is
    channel inputs[k] (or outputs[k]) of the wrapped one. Everything the app sees,
    the channel names, the active channels and the callback's buffers, is in its
    own numbering; a wrapped channel it does not offer never reaches the callback.
    Opened, started and stopped on the message thread; the callback runs on the
    audio thread and allocates nothing.
*/
class SelectedChannelsDevice final : public juce::AudioIODevice
    , private juce::AudioIODeviceCallback
{
public:
    static constexpr int maxChannels = 64;

    SelectedChannelsDevice (std::unique_ptr<juce::AudioIODevice> wrapped,
                            juce::Array<int> inputsToOffer,
                            juce::Array<int> outputsToOffer,
                            const juce::String& inputDeviceName,
                            const juce::String& outputDeviceName);
    ~SelectedChannelsDevice() override;

    const juce::String inputDeviceName, outputDeviceName;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override { return inner->getAvailableSampleRates(); }
    juce::Array<int> getAvailableBufferSizes() override { return inner->getAvailableBufferSizes(); }
    int getDefaultBufferSize() override { return inner->getDefaultBufferSize(); }

    juce::String open (const juce::BigInteger& inputChannels,
                       const juce::BigInteger& outputChannels,
                       double sampleRate,
                       int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return inner->isOpen(); }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return inner->isPlaying() && outer != nullptr; }
    juce::String getLastError() override { return inner->getLastError(); }

    int getCurrentBufferSizeSamples() override { return inner->getCurrentBufferSizeSamples(); }
    double getCurrentSampleRate() override { return inner->getCurrentSampleRate(); }
    int getCurrentBitDepth() override { return inner->getCurrentBitDepth(); }
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override { return inner->getOutputLatencyInSamples(); }
    int getInputLatencyInSamples() override { return inner->getInputLatencyInSamples(); }
    int getXRunCount() const noexcept override { return inner->getXRunCount(); }

    /** The wrapped channels of the offered ones that are set. */
    static juce::BigInteger toWrapped (const juce::BigInteger& offeredChannels, const juce::Array<int>& offered);

    /** The offered channels whose wrapped channel is set. */
    static juce::BigInteger toOffered (const juce::BigInteger& wrappedChannels, const juce::Array<int>& offered);

private:
    /** Where each offered active channel lies among the wrapped device's packed buffers. */
    struct Plan
    {
        std::array<int, maxChannels> inputs {}, outputs {};
        std::array<bool, maxChannels> outputOffered {};
        int numInputs = 0, numOutputs = 0;
    };

    /** The names of the offered channels, in their order. */
    static juce::StringArray pick (const juce::StringArray& all, const juce::Array<int>& offered);
    static void fill (std::array<int, maxChannels>& slots, int& count, const juce::BigInteger& wrappedActive, const juce::Array<int>& offered, bool* offeredFlags);

    void audioDeviceAboutToStart (juce::AudioIODevice*) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String& message) override;
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    std::unique_ptr<juce::AudioIODevice> inner;
    const juce::Array<int> offeredInputs, offeredOutputs;
    juce::AudioIODeviceCallback* outer = nullptr;
    Plan plan;
    std::array<const float*, maxChannels> inputPointers {};
    std::array<float*, maxChannels> outputPointers {};

    JUCE_DECLARE_NON_COPYABLE (SelectedChannelsDevice)
};
