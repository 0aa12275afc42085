#include "support/ControllerRig.h"

#include "app/RemoteChannelHooks.h"
#include "app/RemoteMonitorHooks.h"

ControllerRig::ControllerRig()
{
    // Selections are routed and reported, as in the window.
    channels.onSelectionChanged = [this] (int index)
    {
        router.setSelectedInputChannel (index);
        osc.sendFeedback ("/status/selected-channel", index < 0 ? 0 : index + 1);
    };
    channels.setDeviceChannels (juce::StringArray { "In 1", "In 2", "In 3", "In 4", "In 5", "In 6", "In 7", "In 8" });

    RemoteChannelHooks::connect (osc, channels);
    RemoteMonitorHooks::connect (osc, switches, clips);

    // Changes are reported, as in the window.
    switches.onDimChanged = [this] (bool on)
    { osc.sendFeedback ("/status/dim", on ? 1 : 0); };
    switches.onMuteChanged = [this] (bool on)
    { osc.sendFeedback ("/status/mute", on ? 1 : 0); };
    clips.onChanged = [this] (int index, bool latched)
    { osc.sendFeedback ("/channel/" + juce::String (index + 1) + "/clip", latched ? 1 : 0); };
    osc.isDeviceAvailable = [this] (const juce::String& name, bool)
    { return deviceNames.contains (name); };
    osc.onChooseDevice = [this] (bool isInput, const juce::String& name)
    { chosenDevices.add ((isInput ? "in:" : "out:") + name); };
    osc.onChooseOutputPair = [this] (int pair)
    {
        chosenPairs.push_back (pair);
        router.setSelectedOutputPair (0); // the window may move it; the controller puts it back
    };
    osc.onGainSet = [this] (float gain)
    { gainsShown.push_back (gain); };
}
