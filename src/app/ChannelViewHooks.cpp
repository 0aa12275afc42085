#include "app/ChannelViewHooks.h"

void ChannelViewHooks::connect (ChannelModel& channels, Views v)
{
    channels.onChannelsChanged = [&channels, v]
    {
        const auto names = channels.getShownNames();
        v.strips.showChannels (names);
        v.strips.showSelection (channels.getSelectedIndex());

        if (v.tracksTab != nullptr)
        {
            v.tracksTab->updateChannelList (names);
            v.tracksTab->setSelectedChannel (channels.getSelectedIndex());
        }

        v.showInputLabel();
        v.layOut();
    };

    channels.onSelectionChanged = [v] (int index, ChangeOrigin origin)
    {
        v.strips.showSelection (index);
        v.router.setSelectedInputChannel (index);

        if (v.tracksTab != nullptr)
            v.tracksTab->setSelectedChannel (index);

        v.remote.report ("/status/selected-channel", index < 0 ? 0 : index + 1, origin);

        v.showInputLabel();
    };

    channels.onNameChanged = [v] (int index, const juce::String& name, ChangeOrigin origin)
    {
        v.strips.showName (index, name);
        v.remote.report ("/channel/" + juce::String (index + 1) + "/name", name, origin);

        if (v.tracksTab != nullptr)
            v.tracksTab->setChannelName (index, name);
    };

    channels.onNamesCleared = [v] (const juce::StringArray& deviceNames)
    {
        if (v.tracksTab != nullptr)
            v.tracksTab->updateChannelList (deviceNames);
    };

    v.strips.onStripClicked = [&channels] (int index)
    { channels.click (index); };
    v.strips.onStripsWillChange = [v]
    { v.publishLevelTargets (false, true); };
    v.strips.onStripsChanged = [v]
    { v.publishLevelTargets (true, true); };
}

LevelTargets ChannelViewHooks::gatherLevelTargets (ChannelStripManager& strips, TracksTabContent* tracksTab, IntegratedOutputMeter* outputMeter, bool withStrips, bool withTrackRows)
{
    LevelTargets targets;

    if (withStrips)
        strips.addLevelTargets (targets);

    if (withTrackRows && tracksTab != nullptr)
        tracksTab->addLevelTargets (targets);

    if (outputMeter != nullptr)
        targets.output = &outputMeter->getLevelWord();

    return targets;
}
