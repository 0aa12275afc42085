/*
 * Points the OSC controller's dim, mute and clip hooks at the monitor switches and clip
 * indicators; a negative clip index resets every channel, and clipped channels are listed 1-based.
 */
#include "app/RemoteMonitorHooks.h"

void RemoteMonitorHooks::connect (OSCController& osc, MonitorSwitches& switches, ClipIndicators& clips)
{
    osc.onSetDim = [&switches] (bool on)
    { return switches.setDim (on); };
    osc.onSetMute = [&switches] (bool on)
    { return switches.setMute (on); };
    osc.onResetClip = [&clips] (int index)
    { index < 0 ? clips.resetAll() : clips.reset (index); };
    osc.getClippedChannels = [&clips]
    {
        juce::Array<int> numbers;

        for (const auto index : clips.getLatched())
            numbers.add (index + 1);

        return numbers;
    };
}
