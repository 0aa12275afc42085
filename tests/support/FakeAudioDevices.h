#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

/** A device type of the tests' own that the framework accepts like any other:
    devices with the channel names a test chooses, opened without hardware. */
struct FakeDeviceInfo
{
    juce::String name;
    juce::StringArray inputs;
    juce::StringArray outputs;
    bool failsToOpen = false;
    /** Opens and starts, but never calls back: a JACK client whose activation failed. */
    bool neverCallsBack = false;
};

class FakeAudioIODeviceType final : public juce::AudioIODeviceType
{
public:
    explicit FakeAudioIODeviceType (std::vector<FakeDeviceInfo> devicesToOffer, const juce::String& nameOfType = "Fake");

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    /** Takes a device off the list, as unplugging it would. */
    void removeDevice (const juce::String& name);
    /** Puts a device on the list, as plugging it in would. */
    void addDevice (const FakeDeviceInfo& device) { devices.push_back (device); }

    /** How many times a device of this type was opened. */
    int opens = 0;
    /** How many devices of this type were made, to open or only to be asked about. */
    int creations = 0;

private:
    const FakeDeviceInfo* find (const juce::String& name) const;

    std::vector<FakeDeviceInfo> devices;
};

/** A device manager that knows only the fake device types it is given. */
class FakeDeviceManager final : public juce::AudioDeviceManager
{
public:
    explicit FakeDeviceManager (std::vector<FakeDeviceInfo> devices, std::vector<FakeDeviceInfo> secondTypeDevices = {});

    /** Opens the named device for input (and output, when it has outputs). */
    juce::String openDevice (const juce::String& name, int numInputs = 32, int numOutputs = 32);

    FakeAudioIODeviceType* fakeType = nullptr;
    FakeAudioIODeviceType* secondType = nullptr; // "Other", when it has devices

    /** Opens made by both types. */
    int opens() const;

protected:
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;

private:
    std::vector<FakeDeviceInfo> infos, secondTypeInfos;
};

/** "Name 1" ... "Name n". */
juce::StringArray numberedNames (const juce::String& stem, int count);
