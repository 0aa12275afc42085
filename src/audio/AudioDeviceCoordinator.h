#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Keeps the input device, output device and output pair selectors and the device
    manager in step. Reports only through its hooks and the debug log.

    Device changes that leave the chosen devices listed (a JACK patchbay change, a
    failed open) refresh the lists without re-opening anything; a device that
    vanished, which Linux back-ends do not always report, is noticed by a check
    about once a second. [message thread]
*/
class AudioDeviceCoordinator final : public juce::ChangeListener
    , private juce::Timer
{
public:
    AudioDeviceCoordinator (juce::AudioDeviceManager& deviceManagerToUse,
                            juce::ComboBox* inputSelector,
                            juce::ComboBox* outputSelector,
                            juce::ComboBox* pairSelector);
    ~AudioDeviceCoordinator() override;

    static const juce::String noDevice;

    std::function<void()> onInputDeviceChanged;
    std::function<void()> onOutputDeviceChanged;
    std::function<void()> onOutputChannelChanged;
    std::function<void()> onDevicesChanged;

    void updateDeviceList();
    void handleInputDeviceChanged();
    void handleOutputDeviceChanged();
    void handleOutputChannelChanged();
    bool checkDeviceAvailable (const juce::String& name, bool isInput) const;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The watchdog's check: when the open device stopped running, rescan and refresh. */
    void checkDevicesAlive();

    static juce::String getPairName (const juce::StringArray& outputNames, int pair);
    static juce::StringArray getPairNames (const juce::StringArray& outputNames);

private:
    void timerCallback() override { checkDevicesAlive(); }

    void fillDeviceLists();
    void refresh();
    void restoreSelection (juce::ComboBox& selector, const juce::String& remembered, const juce::String& side);

    /** Applies the setup unless it is what is already open; switches the device type
        first when the chosen device belongs to another. Returns the error text. */
    juce::String applySetup (juce::AudioDeviceManager::AudioDeviceSetup setup, bool forInput);
    juce::AudioIODeviceType* findTypeOf (const juce::String& name, bool isInput) const;
    bool isDeviceRunning() const;
    bool wantsDevice() const;
    juce::StringArray listedDeviceNames() const;

    juce::AudioDeviceManager& deviceManager;
    juce::ComboBox* inputDeviceSelector;
    juce::ComboBox* outputDeviceSelector;
    juce::ComboBox* outputPairSelector;

    bool wasRunning = false;
    int ticksWithoutDevice = 0;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceCoordinator)
};
