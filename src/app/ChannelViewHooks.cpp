/*
 * Wires ChannelModel's change callbacks to every view that mirrors the channels: the strips or
 * bridge, the Tracks tab, the router, the header label and the remote reports. It also wires the
 * views' clicks, menu requests and meter changes back into the model and the level publishing.
 * Views is captured by value, but its members are references, so each lambda reaches the live
 * objects. The tab is reached through a reference to a SafePointer and skipped while it is null.
 */
#include "app/ChannelViewHooks.h"

#include "app/ChannelMenu.h"

int ChannelViewHooks::selectionWidth (const ChannelModel& channels, int index)
{
    // A selected input whose pair link is active lights two cells; otherwise it lights one.
    return channels.isLinkActive (index) ? 2 : 1;
}

void ChannelViewHooks::connect (ChannelModel& channels, Views v)
{
    channels.onChannelsChanged = [&channels, v]
    {
        // The names are fetched once and shared by the views and the Tracks tab.
        const auto names = channels.getShownNames();
        v.inputs.showChannels (names);
        const auto width = selectionWidth (channels, channels.getSelectedIndex());
        // The selection is shown after the new set of channels, so it lands on the current cells.
        v.inputs.showSelection (channels.getSelectedIndex(), width);

        if (v.tracksTab != nullptr)
        {
            v.tracksTab->updateChannelList (names);
            v.tracksTab->setSelectedChannel (channels.getSelectedIndex(), width);
        }

        // The label and layout come last, once every view holds the new channels.
        v.showInputLabel();
        v.layOut();
    };

    channels.onSelectionChanged = [v, &channels] (int index, ChangeOrigin origin)
    {
        v.inputs.showSelection (index, selectionWidth (channels, index));
        v.router.setSelectedInputChannel (index);

        if (v.tracksTab != nullptr)
            v.tracksTab->setSelectedChannel (index, selectionWidth (channels, index));

        // Remote reports are 1-based, with 0 for no selection: index 3 reports 4, and index -1
        // reports 0.
        v.remote.report ("/status/selected-channel", index < 0 ? 0 : index + 1, origin);
        v.showInputLabel();
    };

    channels.onNameChanged = [v] (int index, const juce::String& name, ChangeOrigin origin)
    {
        v.inputs.showName (index, name);
        // The bridge shows no names: the header carries the selected one.
        v.showInputLabel();
        // For example, index 3 reports on /channel/4/name.
        v.remote.report ("/channel/" + juce::String (index + 1) + "/name", name, origin);

        if (v.tracksTab != nullptr)
            v.tracksTab->setChannelName (index, name);
    };

    // A link changes what the selection covers and what the header names.
    channels.onLinkChanged = [v, &channels] (int index, bool linked, ChangeOrigin origin)
    {
        // Any link change may widen or narrow the selection, whichever pair changed, so the
        // current selection is redrawn.
        const auto selected = channels.getSelectedIndex();
        v.inputs.showSelection (selected, selectionWidth (channels, selected));

        if (v.tracksTab != nullptr)
            v.tracksTab->setSelectedChannel (selected, selectionWidth (channels, selected));

        v.remote.monitor.reportLink (index, linked, origin);
        v.showInputLabel();
    };
    channels.onActiveLinksChanged = [v] (std::uint64_t bits)
    {
        // The router receives the bits before the views lay out again for them.
        v.router.links.store (bits);
        v.inputs.showLinks (bits);
    };

    channels.onNamesCleared = [v] (const juce::StringArray& deviceNames)
    {
        // Only the Tracks tab is refreshed with the device names here.
        if (v.tracksTab != nullptr)
            v.tracksTab->updateChannelList (deviceNames);
    };

    v.inputs.onInputClicked = [&channels] (int index)
    { channels.click (index); };
    v.inputs.onMenuRequested = [&channels, &clips = v.clips] (int index, juce::Component& target)
    { ChannelMenu::show (index, target, channels, clips); };
    // Before meters are destroyed, the published targets drop the input meters but keep the track
    // rows, so the audio callback stops writing to words about to go. Once the new set exists,
    // both are published again.
    v.inputs.onMetersWillChange = [v]
    { v.publishLevelTargets (false, true); };
    v.inputs.onMetersChanged = [v]
    { v.publishLevelTargets (true, true); };
    v.inputs.onViewSwitched = v.showInputLabel;
}

LevelTargets ChannelViewHooks::gatherLevelTargets (ChannelViews& inputs, TracksTabContent* tracksTab, IntegratedOutputMeter* outputMeter, bool withMeters, bool withTrackRows)
{
    LevelTargets targets;

    if (withMeters)
        inputs.addLevelTargets (targets);

    if (withTrackRows && tracksTab != nullptr)
        tracksTab->addLevelTargets (targets);

    // The output meter is added whenever it exists, whatever the two flags say.
    if (outputMeter != nullptr)
        targets.output = &outputMeter->getLevelWord();

    return targets;
}
