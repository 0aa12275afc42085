#pragma once

#include "audio/JackPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <vector>

/** The framework's ALSA or JACK device type, offering only the channels that
    DeviceChannelRules says really carry a signal: JACK interfaces without their
    monitor ports (and sinks not as inputs at all), PipeWire's ALSA devices as
    stereo. Devices that need no selection are the framework's own. [message thread]
*/
class SelectedChannelsDeviceType final : public juce::AudioIODeviceType
    , private juce::AudioIODeviceType::Listener
{
public:
    explicit SelectedChannelsDeviceType (std::unique_ptr<juce::AudioIODeviceType> wrapped);
    ~SelectedChannelsDeviceType() override;

    /** Gives the manager the ALSA and JACK types, in the framework's order; call
        before the manager is initialised, so that it creates none of its own. */
    static void addTo (juce::AudioDeviceManager& manager);

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return inner->hasSeparateInputsAndOutputs(); }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    void audioDeviceListChanged() override { callDeviceChangeListeners(); }
    bool isJack() const { return getTypeName() == "JACK"; }

    std::unique_ptr<juce::AudioIODeviceType> inner;
    juce::StringArray inputNames;

    JUCE_DECLARE_NON_COPYABLE (SelectedChannelsDeviceType)
};
