/*
 * Wires controller objects as the app window does, so a test can drive one owner and watch what
 * commands reports. Channel, switch, clip, gain and pair changes each report a status path along
 * with the change's origin. Selection and links also reach the router, and RemoteHooks and
 * MonitorSectionHooks connect the rest. Devices are plain strings: availability is a lookup in
 * deviceNames, and each accepted choice is logged in chosenDevices.
 */
#include "support/ControllerRig.h"

#include "app/MonitorSectionHooks.h"
#include "app/RemoteHooks.h"
#include "platform/GainScale.h"

ControllerRig::ControllerRig()
{
    // Each owner's change is routed and reported, as in the window.
    channels.onSelectionChanged = [this] (int index, ChangeOrigin origin)
    {
        router.setSelectedInputChannel (index);
        // No selection (-1) is reported as 0, and the others are 1-based, so index 2 reports 3.
        commands.report ("/status/selected-channel", index < 0 ? 0 : index + 1, origin);
    };
    channels.onNameChanged = [this] (int index, const juce::String& name, ChangeOrigin origin)
    { commands.report ("/channel/" + juce::String (index + 1) + "/name", name, origin); };
    channels.setDeviceChannels (juce::StringArray { "In 1", "In 2", "In 3", "In 4", "In 5", "In 6", "In 7", "In 8" });

    RemoteHooks::connect (commands, channels, switches, clips, gain);
    // No output tab exists here, so the factory returns null.
    MonitorSectionHooks::connect ({ section, channels, gain, commands, []
                                    { return (OutputControlsTabContent*) nullptr; } });
    channels.onLinkChanged = [this] (int index, bool linked, ChangeOrigin origin)
    { commands.monitor.reportLink (index, linked, origin); };
    channels.onActiveLinksChanged = [this] (std::uint64_t bits)
    { router.links.store (bits); };

    switches.onDimChanged = [this] (bool on, ChangeOrigin origin)
    { commands.report ("/status/dim", on ? 1 : 0, origin); };
    switches.onMuteChanged = [this] (bool on, ChangeOrigin origin)
    { commands.report ("/status/mute", on ? 1 : 0, origin); };
    // Clip latches always report with the window as their origin.
    clips.onChanged = [this] (int index, bool latched)
    { commands.report ("/channel/" + juce::String (index + 1) + "/clip", latched ? 1 : 0, ChangeOrigin::window()); };
    // Gain is converted to wire dB before it is reported.
    gain.onChanged = [this] (float value, ChangeOrigin origin)
    { commands.report ("/status/gain", GainScale::gainToWireDb (value), origin); };
    pair.onChanged = [this] (int value, ChangeOrigin origin)
    { commands.report ("/status/selected-output-pair", value, origin); };

    commands.choosePair = [this] (int value, ChangeOrigin origin)
    { return pair.set (value, origin); };
    commands.getPair = [this]
    { return pair.get(); };
    // The second argument is ignored, so availability depends on the name alone.
    commands.isDeviceAvailable = [this] (const juce::String& name, bool)
    { return deviceNames.contains (name); };
    commands.chooseDevice = [this] (bool isInput, const juce::String& name, ChangeOrigin origin)
    {
        auto& current = isInput ? input : output;

        // Choosing the current device returns false and neither logs nor reports. Otherwise,
        // choosing input "Mic" logs "in:Mic" and reports /device/input/selected.
        if (current == name)
            return false;

        current = name;
        chosenDevices.add ((isInput ? "in:" : "out:") + name);
        commands.report (juce::String ("/device/") + (isInput ? "input" : "output") + "/selected", name, origin);
        return true;
    };
    commands.getDevice = [this] (bool isInput)
    { return isInput ? input : output; };
}
