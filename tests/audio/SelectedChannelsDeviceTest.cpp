/*
 * Tests SelectedChannelsDevice, which wraps a device and shows the app only the offered channels,
 * numbered from zero. PackingDevice records the channel masks it is opened with. Its runBlock
 * hands the callback only the active channels, packed one after another. Recorder stands in for
 * the app's callback. Wrapped offers device inputs 0 and 2 and outputs 0 and 1. Each test opens or
 * starts through the wrapper, then compares what the inner device was asked for with what the
 * callback saw.
 */
#include "audio/SelectedChannelsDevice.h"
#include "support/Bits.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** A wrapped device that packs its active channels as the framework's JACK device
    does and lets the test run one callback. */
class PackingDevice final : public juce::AudioIODevice
{
public:
    PackingDevice()
        : juce::AudioIODevice ("Card", "JACK") {}

    juce::StringArray getOutputChannelNames() override { return { "out_0", "out_1", "out_2", "out_3" }; }
    // Capture and monitor inputs alternate, so offering inputs 0 and 2 gives the app exactly
    // capture_0 and capture_1.
    juce::StringArray getInputChannelNames() override { return { "capture_0", "monitor_0", "capture_1", "monitor_1" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 4 }; }
    int getDefaultBufferSize() override { return 4; }

    // The rate and buffer size are ignored; the masks are kept so tests can read which device
    // channels the wrapper asked for, and the empty string reports success.
    juce::String open (const juce::BigInteger& ins, const juce::BigInteger& outs, double, int) override
    {
        activeIns = ins;
        activeOuts = outs;
        return {};
    }

    void close() override { stop(); }
    bool isOpen() override { return true; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // The inner device announces itself here, so the callback's startedWith showing the
        // wrapper proves the wrapper put itself in its place.
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }

    void stop() override
    {
        // Clearing the pointer before notifying makes isPlaying false afterwards, and a second
        // stop finds nullptr and does nothing.
        if (auto* old = std::exchange (callback, nullptr))
            old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 4; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOuts; }
    juce::BigInteger getActiveInputChannels() const override { return activeIns; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** Device channel c's input holds the value c everywhere; outputs start at 9. */
    void runBlock()
    {
        inputs.clear();
        outputs.clear();

        // One buffer is made per set bit, in channel order, so buffer positions are packed. With
        // inputs {0, 1, 2} active, buffers 0 to 2 hold 0, 1 and 2, and an output mask {0, 1, 3}
        // puts device output 3 in buffer 2.
        for (int c = 0; c <= activeIns.getHighestBit(); ++c)
            if (activeIns[c])
                inputs.push_back (std::vector<float> (4, (float) c));

        // Outputs start at 9, a value neither the Recorder's 0.5 nor silence can produce, so any
        // buffer left untouched shows up.
        for (int c = 0; c <= activeOuts.getHighestBit(); ++c)
            if (activeOuts[c])
                outputs.push_back (std::vector<float> (4, 9.0f));

        std::vector<const float*> in;
        std::vector<float*> out;

        for (auto& v : inputs)
            in.push_back (v.data());

        for (auto& v : outputs)
            out.push_back (v.data());

        // The pointer arrays live in locals only for this call; the context passed is
        // default-constructed.
        callback->audioDeviceIOCallbackWithContext (in.data(), (int) in.size(), out.data(), (int) out.size(), 4, {});
    }

    juce::BigInteger activeIns, activeOuts;
    std::vector<std::vector<float>> inputs, outputs;
    juce::AudioIODeviceCallback* callback = nullptr;
};

/** Records what the app's callback would see and writes 0.5 to every output. */
struct Recorder final : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const* ins, int numIns, float* const* outs, int numOuts, int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        seen.clear();

        // Only the first sample of each input is kept; runBlock fills it with the device channel
        // number, so seen lists which device channels arrived.
        for (int c = 0; c < numIns; ++c)
            seen.push_back (ins[c][0]);

        for (int c = 0; c < numOuts; ++c)
            juce::FloatVectorOperations::fill (outs[c], 0.5f, numSamples);

        outputsSeen = numOuts;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { startedWith = device; }
    void audioDeviceStopped() override {}

    std::vector<float> seen;
    int outputsSeen = 0;
    juce::AudioIODevice* startedWith = nullptr;
};

struct Wrapped
{
    Wrapped()
    {
        auto owned = std::make_unique<PackingDevice>();
        inner = owned.get();
        // The inner device is moved into the wrapper; inner keeps a raw pointer to it so the tests
        // can change its masks and run blocks.
        device = std::make_unique<SelectedChannelsDevice> (std::move (owned), juce::Array<int> { 0, 2 }, juce::Array<int> { 0, 1 }, "Card", "Card");
    }

    PackingDevice* inner = nullptr;
    std::unique_ptr<SelectedChannelsDevice> device;
    Recorder recorder;
};

TEST (SelectedChannels, TheAppSeesOnlyTheOfferedChannelsInItsOwnNumbering)
{
    Wrapped w;

    EXPECT_EQ (w.device->getInputChannelNames(), juce::StringArray ({ "capture_0", "capture_1" }));
    EXPECT_EQ (w.device->getOutputChannelNames(), juce::StringArray ({ "out_0", "out_1" }));

    // The app asks for inputs 0, 1 and 5, but only two inputs are offered. App 0 maps to device 0
    // and app 1 to device 2, and 5 has no device channel.
    w.device->open (bits ({ 0, 1, 5 }), bits ({ 1 }), 48000.0, 4);

    EXPECT_EQ (w.inner->activeIns, bits ({ 0, 2 })) << "monitors are never opened";
    EXPECT_EQ (w.inner->activeOuts, bits ({ 1 }));
    EXPECT_EQ (w.device->getActiveInputChannels(), bits ({ 0, 1 }));
}

TEST (SelectedChannels, AChannelConnectedBehindTheAppsBackNeverReachesItsCallback)
{
    Wrapped w;
    w.device->open (bits ({ 0, 1 }), bits ({ 0, 1 }), 48000.0, 4);
    // A patchbay connection activates a monitor and an output that are not offered.
    w.inner->activeIns = bits ({ 0, 1, 2 });
    w.inner->activeOuts = bits ({ 0, 1, 3 });
    w.device->start (&w.recorder);

    w.inner->runBlock();

    EXPECT_EQ (w.recorder.startedWith, w.device.get());
    // The inner device packs inputs 0, 1 and 2. The wrapper must pass on only device channels 0
    // and 2, as app channels 0 and 1, skipping the monitor.
    EXPECT_EQ (w.recorder.seen, (std::vector<float> { 0.0f, 2.0f }));
    EXPECT_EQ (w.device->getActiveInputChannels(), bits ({ 0, 1 }));
    ASSERT_EQ (w.recorder.outputsSeen, 2);
    // Buffers 0 and 1 are device outputs 0 and 1, the offered pair. Buffer 2 is device output 3,
    // which must end at 0 rather than keep its starting 9.
    EXPECT_EQ (w.inner->outputs[0][3], 0.5f);
    EXPECT_EQ (w.inner->outputs[1][3], 0.5f);
    EXPECT_EQ (w.inner->outputs[2][3], 0.0f) << "an output nobody offered is silenced";

    w.device->stop();
    EXPECT_FALSE (w.device->isPlaying());
}
} // namespace
