/*
 * Provides a fake audio device type and device manager so that tests can open devices without
 * hardware. FakeDeviceManager creates one or two FakeAudioIODeviceType objects when the framework
 * asks for its types. Each type lists its FakeDeviceInfo entries, and createDevice copies an entry
 * into a FakeAudioIODevice, taking the inputs of a second named device when there is one. Opening
 * trims the requested channel masks to the device's channel names, and starting runs one silent
 * block through the callback at once. The opens and creations counters show how often devices were
 * made and opened, and addDevice/removeDevice stand for plugging a device in or out.
 */
#include "support/FakeAudioDevices.h"

namespace
{
class FakeAudioIODevice final : public juce::AudioIODevice
{
public:
    // The device keeps a reference to the type that made it, so that type must outlive the device.
    FakeAudioIODevice (const juce::String& deviceName, const FakeDeviceInfo& infoToUse, FakeAudioIODeviceType& owner)
        : juce::AudioIODevice (deviceName, owner.getTypeName()), info (infoToUse), type (owner)
    {
    }

    juce::StringArray getOutputChannelNames() override { return info.outputs; }
    juce::StringArray getInputChannelNames() override { return info.inputs; }
    // The fixed rate and buffer size match what getCurrentSampleRate and
    // getCurrentBufferSizeSamples report, so any setup the manager asks for settles on 48000 Hz
    // and 256 samples.
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256 }; }
    int getDefaultBufferSize() override { return 256; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double, int) override
    {
        // The counter goes up before the failure check, so failed opens are counted too.
        ++type.opens;

        if (info.failsToOpen)
            return "cannot open " + info.name;

        activeInputs = inputs;
        // This clears requested bits beyond the device's inputs. For example, a device with 2
        // inputs asked for bits 0 to 31 has highest bit 31, so bits 2 to 31 (a count of 30) are
        // cleared and 0 and 1 stay. When the request is only bit 0, the count is jmax (0, -1) = 0
        // and nothing is cleared.
        activeInputs.setRange (info.inputs.size(), juce::jmax (0, activeInputs.getHighestBit() + 1 - info.inputs.size()), false);
        activeOutputs = outputs;
        activeOutputs.setRange (info.outputs.size(), juce::jmax (0, activeOutputs.getHighestBit() + 1 - info.outputs.size()), false);
        opened = true;
        return {};
    }

    void close() override
    {
        // Stopping first makes the callback see audioDeviceStopped before the device reports
        // itself closed.
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // The callback is told about the device before it is stored and before any block reaches
        // it.
        if (newCallback != nullptr)
            newCallback->audioDeviceAboutToStart (this);

        callback = newCallback;

        // One block, in place of a device thread: shows that the device runs.
        if (callback != nullptr && ! info.neverCallsBack)
        {
            // At least one channel is allocated so the buffers are never empty, while the callback
            // is still given the real count, which may be 0.
            juce::AudioBuffer<float> ins (juce::jmax (1, activeInputs.countNumberOfSetBits()), 256);
            juce::AudioBuffer<float> outs (juce::jmax (1, activeOutputs.countNumberOfSetBits()), 256);
            // Inputs are cleared so the block carries silence rather than uninitialised samples.
            ins.clear();
            // This runs synchronously inside start, on the caller's thread. With neverCallsBack
            // this block is skipped, but isPlaying still reports true.
            callback->audioDeviceIOCallbackWithContext (ins.getArrayOfReadPointers(), activeInputs.countNumberOfSetBits(), outs.getArrayOfWritePointers(), activeOutputs.countNumberOfSetBits(), 256, {});
        }
    }

    void stop() override
    {
        // The callback is cleared before it hears audioDeviceStopped, so a second stop, for
        // example from close, does not notify it again.
        if (auto* old = std::exchange (callback, nullptr))
            old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 256; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    // This is a copy, so removing or changing the type's entry later leaves an open device's
    // channel names as they were.
    FakeDeviceInfo info;
    FakeAudioIODeviceType& type;
    juce::BigInteger activeInputs, activeOutputs;
    juce::AudioIODeviceCallback* callback = nullptr;
    bool opened = false;
};
} // namespace

//==============================================================================
FakeAudioIODeviceType::FakeAudioIODeviceType (std::vector<FakeDeviceInfo> devicesToOffer, const juce::String& nameOfType)
    : juce::AudioIODeviceType (nameOfType), devices (std::move (devicesToOffer))
{
}

// The pointer points into the vector, so addDevice or removeDevice can invalidate it. Use it only
// straight away.
const FakeDeviceInfo* FakeAudioIODeviceType::find (const juce::String& name) const
{
    for (const auto& d : devices)
        if (d.name == name)
            return &d;

    return nullptr;
}

void FakeAudioIODeviceType::removeDevice (const juce::String& name)
{
    // This removes every entry with that name. A device already made from the entry keeps its own
    // copy.
    devices.erase (std::remove_if (devices.begin(), devices.end(), [&] (const auto& d)
                                   { return d.name == name; }),
                   devices.end());
}

juce::StringArray FakeAudioIODeviceType::getDeviceNames (bool wantInputNames) const
{
    juce::StringArray names;

    // A device is listed for a direction only when it has channels there, so an input-only device
    // is missing from the output list.
    for (const auto& d : devices)
        if ((wantInputNames ? d.inputs : d.outputs).size() > 0)
            names.add (d.name);

    return names;
}

// The first listed device is always the default, for inputs and outputs alike.
int FakeAudioIODeviceType::getDefaultDeviceIndex (bool) const
{
    return 0;
}

int FakeAudioIODeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    // The result is -1 for a null device or for a name absent from that direction's list.
    return device == nullptr ? -1 : getDeviceNames (asInput).indexOf (device->getName());
}

juce::AudioIODevice* FakeAudioIODeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    // The output name decides which entry is used. The input name is used only when no output name
    // is given, as for an input-only device.
    const auto name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;

    if (const auto* info = find (name))
    {
        // A device opened for input under one name and output under another merges both.
        auto merged = *info;

        // An input name that is unknown or names the same device leaves the entry's own inputs in
        // place.
        if (const auto* input = find (inputDeviceName); input != nullptr && input != info)
            merged.inputs = input->inputs;

        // A side opened with no name gets no channels. For example, createDevice ("", "Eight")
        // gives Eight's inputs and no outputs.
        if (outputDeviceName.isEmpty())
            merged.outputs.clear();

        if (inputDeviceName.isEmpty())
            merged.inputs.clear();

        // Only devices that were actually made are counted. An unknown name returns null without
        // counting.
        ++creations;
        return new FakeAudioIODevice (name, merged, *this);
    }

    return nullptr;
}

//==============================================================================
FakeDeviceManager::FakeDeviceManager (std::vector<FakeDeviceInfo> devices, std::vector<FakeDeviceInfo> secondTypeDevices)
    : infos (std::move (devices)), secondTypeInfos (std::move (secondTypeDevices))
{
    // Asking for the types makes the framework call createAudioDeviceTypes, so fakeType and
    // secondType are set once construction ends.
    getAvailableDeviceTypes(); // creates the fake types
}

void FakeDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    // The framework's array owns the types. fakeType and secondType only point at them.
    fakeType = new FakeAudioIODeviceType (infos);
    types.add (fakeType);

    // The second type exists only when it has devices, so secondType stays null otherwise and
    // opens() checks for that.
    if (! secondTypeInfos.empty())
    {
        secondType = new FakeAudioIODeviceType (secondTypeInfos, "Other");
        types.add (secondType);
    }
}

int FakeDeviceManager::opens() const
{
    return (fakeType != nullptr ? fakeType->opens : 0) + (secondType != nullptr ? secondType->opens : 0);
}

juce::String FakeDeviceManager::openDevice (const juce::String& name, int numInputs, int numOutputs)
{
    // "Fake" is the first type's default name from its constructor.
    setCurrentAudioDeviceType ("Fake", false);

    auto setup = getAudioDeviceSetup();
    setup.inputDeviceName = name;
    setup.outputDeviceName = name;
    setup.useDefaultInputChannels = false;
    setup.useDefaultOutputChannels = false;
    // More channels than the device has can be requested, because the device's open trims the mask
    // to its channel names.
    setup.inputChannels.setRange (0, numInputs, true);
    setup.outputChannels.setRange (0, numOutputs, true);

    // An input-only device is opened with an empty output name, so createDevice gives it no
    // outputs.
    for (const auto& s : infos)
        if (s.name == name && s.outputs.isEmpty())
            setup.outputDeviceName = {};

    // Returns the framework's error text, which is empty on success.
    return setAudioDeviceSetup (setup, true);
}

// For example, ("In", 3) gives "In 1", "In 2" and "In 3". A count of 0 or less gives an empty
// list.
juce::StringArray numberedNames (const juce::String& stem, int count)
{
    juce::StringArray names;

    for (int i = 1; i <= count; ++i)
        names.add (stem + " " + juce::String (i));

    return names;
}
