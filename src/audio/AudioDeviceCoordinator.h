#pragma once

#include "audio/DeviceReturn.h"
#include "audio/DeviceStartCheck.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Keeps the input device, output device and output pair selectors and the device
    manager in step. Reports only through its hooks and the debug log.

    Device changes that leave the chosen devices listed (a JACK patchbay change, a
    failed open) refresh the lists without re-opening anything; a device that
    vanished, which Linux back-ends do not always report, is noticed by a check
    about once a second; the same check watches for it to come back and reopens it
    until it starts or the user chooses another device. [message thread]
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
    /** The devices in use vanished: the record gets the pair and channel to restore. */
    std::function<void (DeviceReturn::Awaited& lost)> onDevicesLost;
    /** The awaited devices are open again on both sides, with pair 0 posted. */
    std::function<void (const DeviceReturn::Awaited& back)> onDevicesReturned;
    /** The audio callback's count of blocks: a reopened device that never calls back
        is opened again. Without it, an open device is taken to run. */
    std::function<std::uint64_t()> getBlocksProcessed;
    /** A returned device did not start after the quick opens: it is opened again
        every few seconds until it starts or the user chooses another device. */
    std::function<void (const juce::String& deviceName)> onStartFailed;
    /** It started after all, or another device was chosen. */
    std::function<void()> onStartFailureOver;
    /** The clock that paces the slow opens, in milliseconds; the system's when empty. */
    std::function<double()> getTimeMs;

    void updateDeviceList();
    void handleInputDeviceChanged();
    void handleOutputDeviceChanged();
    void handleOutputChannelChanged();
    bool checkDeviceAvailable (const juce::String& name, bool isInput) const;

    /** The session's devices at start: waited for when they are not listed. */
    void awaitDevices (const juce::String& input, const juce::String& output, int pair);
    const DeviceReturn& getPendingReturn() const noexcept { return pendingReturn; }
    /** A device choice the selectors do not show as a change (a file's, a remote's). */
    void cancelReturn (const juce::String& reason);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The watchdog's check: when the open device stopped running, rescan and refresh. */
    void checkDevicesAlive();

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
    void noteLoss (const juce::String& input, const juce::String& output);
    void reopenReturned();
    void openAwaited (const DeviceReturn::Awaited& devices);
    void checkStarted();
    std::uint64_t blocksNow() const { return getBlocksProcessed ? getBlocksProcessed() : 0; }
    double timeNowMs() const { return getTimeMs ? getTimeMs() : juce::Time::getMillisecondCounterHiRes(); }

    juce::AudioDeviceManager& deviceManager;
    juce::ComboBox* inputDeviceSelector;
    juce::ComboBox* outputDeviceSelector;
    juce::ComboBox* outputPairSelector;

    bool wasRunning = false;
    int ticksWithoutDevice = 0;
    DeviceReturn pendingReturn;
    DeviceStartCheck startCheck;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceCoordinator)
};
