#include "app/RemoteChannelHooks.h"

void RemoteChannelHooks::connect (OSCController& osc, ChannelModel& channels)
{
    osc.onSelectChannel = [&channels] (int index)
    { channels.click (index); };
    osc.onStepChannel = [&channels] (int delta)
    { delta > 0 ? channels.selectNext() : channels.selectPrevious(); };
    osc.onRenameChannel = [&channels] (int index, const juce::String& name)
    { channels.rename (index, name); };
    osc.getChannelCount = [&channels]
    { return channels.getNumChannels(); };
    osc.getSelectedChannel = [&channels]
    { return channels.getSelectedIndex(); };
}
