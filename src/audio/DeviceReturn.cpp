/*
 * Holds the devices that vanished while in use until they are listed again. expect() records them
 * and starts waiting only when a side names a real device. isListed() looks for them in a scan's
 * types, and take() or cancel() ends the wait. "No device" and empty count alike throughout.
 */
#include "audio/DeviceReturn.h"

#include "audio/AudioDeviceCoordinator.h"

namespace
{
bool namesADevice (const juce::String& text)
{
    return text.isNotEmpty() && text != AudioDeviceCoordinator::noDevice;
}
} // namespace

void DeviceReturn::expect (const Awaited& devices)
{
    awaited = devices;
    // With both sides empty or "(No Device)" there is nothing to wait for, so nothing is logged.
    pending = namesADevice (devices.input) || namesADevice (devices.output);

    if (pending)
        juce::Logger::writeToLog ("Waiting for '" + getDeviceName() + "' to return");
}

void DeviceReturn::cancel (const juce::String& reason)
{
    if (! pending)
        return;

    pending = false;
    juce::Logger::writeToLog ("No longer waiting for '" + getDeviceName() + "': " + reason);
}

DeviceReturn::Awaited DeviceReturn::take()
{
    pending = false;
    return awaited;
}

juce::String DeviceReturn::nameOf (const Awaited& devices)
{
    return namesADevice (devices.output) ? devices.output : devices.input;
}

bool DeviceReturn::sameChoice (const juce::String& shown, const juce::String& wanted)
{
    return shown == wanted || (! namesADevice (shown) && ! namesADevice (wanted));
}

bool DeviceReturn::isListed (const juce::OwnedArray<juce::AudioIODeviceType>& types) const
{
    for (auto* type : types)
    {
        // An empty awaited type matches every type. Within a type, each side in use must appear
        // among that type's names for its own direction.
        if (awaited.type.isNotEmpty() && type->getTypeName() != awaited.type)
            continue;

        const auto listed = [type] (const juce::String& name, bool isInput)
        { return ! namesADevice (name) || type->getDeviceNames (isInput).contains (name); };

        if (listed (awaited.input, true) && listed (awaited.output, false))
            return true;
    }

    return false;
}
