#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** The "JACK" device type whose devices open their client under
    JackClientName::forDevice(): the type a session manager's run uses. It lists the
    clients of the graph with audio ports, never the app's own. [message thread]
*/
class JackClientDeviceType final : public juce::AudioIODeviceType
{
public:
    JackClientDeviceType();

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    juce::StringArray inputNames, outputNames;

    JUCE_DECLARE_NON_COPYABLE (JackClientDeviceType)
};
