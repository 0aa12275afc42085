#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** The devices that vanished while in use (a JACK server that died, an interface
    unplugged), remembered until they are listed again or the user chooses another
    device. Needs no component. [message thread]
*/
class DeviceReturn final
{
public:
    struct Awaited
    {
        /** The device type's name; empty matches any type (a device missing at start). */
        juce::String type;
        /** The names of both sides, "(No Device)" or empty for a side not in use. */
        juce::String input, output;
        int pair = -1;
        /** The selected input channel, -1 for none. */
        int channel = -1;
    };

    /** Starts waiting; logged. */
    void expect (const Awaited& devices);
    /** Stops waiting for a reason that is logged. */
    void cancel (const juce::String& reason);
    /** The record, and no longer waiting: the devices are back. */
    Awaited take();

    bool isPending() const noexcept { return pending; }
    const Awaited& get() const noexcept { return awaited; }
    /** The name the user knows the device by: the output's, else the input's. */
    juce::String getDeviceName() const { return nameOf (awaited); }
    static juce::String nameOf (const Awaited& devices);
    /** The same device for one side, any form of "no device" being the same. */
    static bool sameChoice (const juce::String& shown, const juce::String& wanted);

    /** True when the awaited type lists every awaited name again. */
    bool isListed (const juce::OwnedArray<juce::AudioIODeviceType>& types) const;

private:
    Awaited awaited;
    bool pending = false;
};
