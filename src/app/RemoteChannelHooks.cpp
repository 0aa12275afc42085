/*
 * Points the OSC controller's channel hooks at the channel model, and after the names are replaced
 * in bulk, sends name feedback for each affected channel.
 */
#include "app/RemoteChannelHooks.h"

void RemoteChannelHooks::connect (OSCController& osc, ChannelModel& channels)
{
    osc.onSelectChannel = [&channels] (int index)
    { channels.click (index); };
    // Any delta above zero steps forward; zero or a negative delta steps back.
    osc.onStepChannel = [&channels] (int delta)
    { delta > 0 ? channels.selectNext() : channels.selectPrevious(); };
    osc.onRenameChannel = [&channels] (int index, const juce::String& name)
    { channels.rename (index, name); };
    osc.getChannelCount = [&channels]
    { return channels.getNumChannels(); };
    osc.getSelectedChannel = [&channels]
    { return channels.getSelectedIndex(); };
}

void RemoteChannelHooks::reportNames (OSCController* osc,
                                      const ChannelModel& channels,
                                      const std::map<int, juce::String>& before,
                                      const std::map<int, juce::String>& after)
{
    if (osc == nullptr)
        return;

    // The keys of both maps are merged, so a cleared name is reported too; before {0, 3} and after
    // {3, 5} send /channel/1, /channel/4 and /channel/6. Each sends the model's current shown
    // name, not a map value.
    auto changed = before;
    changed.insert (after.begin(), after.end());

    for (const auto& entry : changed)
        osc->sendFeedback ("/channel/" + juce::String (entry.first + 1) + "/name", channels.getShownName (entry.first));
}
