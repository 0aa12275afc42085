#include "app/ChannelViewHooks.h"

void ChannelViewHooks::connect (ChannelModel& channels, Views v)
{
    channels.onChannelsChanged = [&channels, v]
    {
        const auto names = channels.getShownNames();
        v.strips.showChannels (names);

        if (v.tracksTab != nullptr)
            v.tracksTab->updateChannelList (names);

        v.showInputLabel();
        v.layOut();
    };

    channels.onSelectionChanged = [v] (int index)
    {
        v.strips.showSelection (index);
        v.router.setSelectedInputChannel (index);

        if (v.tracksTab != nullptr)
            v.tracksTab->setSelectedChannel (index);

        if (v.osc != nullptr)
            v.osc->sendFeedback ("/status/selected-channel", index < 0 ? 0 : index + 1);

        v.showInputLabel();
    };

    channels.onNameChanged = [v] (int index, const juce::String& name)
    {
        v.strips.showName (index, name);

        if (v.osc != nullptr)
            v.osc->sendFeedback ("/channel/" + juce::String (index + 1) + "/name", name);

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
