#pragma once

#include "app/ChannelViews.h"
#include "app/MainCommands.h"
#include "audio/MonitorSwitches.h"
#include "channels/ClipIndicators.h"
#include "remote/RemoteCommands.h"
#include "ui/OutputControlsTabContent.h"
#include "ui/TracksTabContent.h"

#include <functional>

/** Connects dim, mute and the clip indicators to what shows and reports them: the
    Output tab's buttons, the menu, the strips or the bridge, the Tracks rows, the header and the
    remote control's feedback. [message thread]
*/
class MonitorHooks final
{
public:
    /** The views that may come and go, and the session, as the main component has them. */
    struct Views
    {
        ChannelViews& inputs;
        std::function<OutputControlsTabContent*()> outputTab;
        std::function<TracksTabContent*()> tracksTab;
        /** The selected input's clip state may have changed. */
        std::function<void()> showSelectedClip;
    };

    static void connect (MonitorSwitches& switches, ClipIndicators& clips, RemoteCommands& remote, Views views);
    static void addCommands (MainCommands::Actions& actions, MonitorSwitches& switches, ClipIndicators& clips);
    static void attach (OutputControlsTabContent& tab, MonitorSwitches& switches);
    static void attach (TracksTabContent& tab, ClipIndicators& clips);

private:
    MonitorHooks() = delete;
};
