/*
 * Points each remote command at the object that owns that state: channel selection, steps and
 * names go to the channel model, dim and mute to the monitor switches, gain to the output gain,
 * and clip resets and queries to the clip indicators. Setters pass the caller's origin and return
 * what the owner returns.
 */
#include "app/RemoteHooks.h"

void RemoteHooks::connect (RemoteCommands& remote, ChannelModel& channels, MonitorSwitches& switches, ClipIndicators& clips, OutputGain& gain)
{
    remote.selectChannel = [&channels] (int index, ChangeOrigin origin)
    { return channels.select (index, origin); };
    // Any delta above zero selects the next channel; zero or a negative delta selects the previous
    // one.
    remote.stepChannel = [&channels] (int delta, ChangeOrigin origin)
    { return delta > 0 ? channels.selectNext (origin) : channels.selectPrevious (origin); };
    remote.renameChannel = [&channels] (int index, const juce::String& name, ChangeOrigin origin)
    { return channels.rename (index, name, origin); };
    remote.getChannelCount = [&channels]
    { return channels.getNumChannels(); };
    remote.getSelectedChannel = [&channels]
    { return channels.getSelectedIndex(); };
    remote.getChannelName = [&channels] (int index)
    { return channels.getShownName (index); };

    remote.setDim = [&switches] (bool on, ChangeOrigin origin)
    { return switches.setDim (on, origin); };
    remote.setMute = [&switches] (bool on, ChangeOrigin origin)
    { return switches.setMute (on, origin); };
    remote.isDimmed = [&switches]
    { return switches.isDimmed(); };
    remote.isMuted = [&switches]
    { return switches.isMuted(); };

    remote.setGain = [&gain] (float value, ChangeOrigin origin)
    { return gain.set (value, origin); };
    remote.getGain = [&gain]
    { return gain.get(); };

    // A negative index resets every clip indicator; any other index resets that channel only.
    remote.resetClip = [&clips] (int index)
    { index < 0 ? clips.resetAll() : clips.reset (index); };
    remote.getClippedChannels = [&clips]
    {
        juce::Array<int> numbers;

        // Latched indices are 0-based; the remote gets 1-based numbers, so channel 0 is reported
        // as 1.
        for (const auto index : clips.getLatched())
            numbers.add (index + 1);

        return numbers;
    };
}
