/*
 * Connects the monitor switches and clip indicators to the views and to the remote reports.
 * connect installs the change callbacks and only then starts polling, so no change is missed.
 * addCommands hands menu actions to the same owners. The attach functions bring a tab in line with
 * the current state when it is created.
 */
#include "app/MonitorHooks.h"

void MonitorHooks::connect (MonitorSwitches& switches, ClipIndicators& clips, RemoteCommands& remote, Views views)
{
    switches.onDimChanged = [&remote, views] (bool on, ChangeOrigin origin)
    {
        // The tab may not exist at this point, so it is updated only when the accessor returns
        // one.
        if (auto* tab = views.outputTab())
            tab->showDim (on);

        remote.report ("/status/dim", on ? 1 : 0, origin);
    };
    switches.onMuteChanged = [&remote, views] (bool on, ChangeOrigin origin)
    {
        if (auto* tab = views.outputTab())
            tab->showMute (on);

        remote.report ("/status/mute", on ? 1 : 0, origin);
    };

    clips.onChanged = [&remote, views] (int index, bool latched)
    {
        views.inputs.showClip (index, latched);

        if (auto* tab = views.tracksTab())
            tab->showClip (index, latched);

        // Remote addresses count from 1, so index 0 is reported as /channel/1/clip.
        remote.report ("/channel/" + juce::String (index + 1) + "/clip", latched ? 1 : 0, ChangeOrigin::window());
        views.showSelectedClip();
    };
    views.inputs.onClipMarkClicked = [&clips] (int index)
    { clips.reset (index); };
    // Polling starts last, once onChanged is installed.
    clips.startPolling();
}

void MonitorHooks::addCommands (MainCommands::Actions& actions, MonitorSwitches& switches, ClipIndicators& clips)
{
    actions.toggleDim = [&switches]
    { switches.toggleDim(); };
    actions.toggleMute = [&switches]
    { switches.toggleMute(); };
    actions.isDimmed = [&switches]
    { return switches.isDimmed(); };
    actions.isMuted = [&switches]
    { return switches.isMuted(); };
    actions.resetClipIndicators = [&clips]
    { clips.resetAll(); };
}

void MonitorHooks::attach (OutputControlsTabContent& tab, MonitorSwitches& switches)
{
    tab.showDim (switches.isDimmed());
    tab.showMute (switches.isMuted());
    tab.onDimClicked = [&switches]
    { switches.toggleDim(); };
    tab.onMuteClicked = [&switches]
    { switches.toggleMute(); };
}

void MonitorHooks::attach (TracksTabContent& tab, ClipIndicators& clips)
{
    tab.onClipMarkClicked = [&clips] (int index)
    { clips.reset (index); };

    // Clips latched before the tab existed are shown as soon as it is attached.
    for (const auto index : clips.getLatched())
        tab.showClip (index, true);
}
