#pragma once

#include "app/MainCommands.h"
#include "audio/MonitorSection.h"
#include "audio/OutputGain.h"
#include "channels/ChannelModel.h"
#include "config/AppConfig.h"
#include "remote/RemoteCommands.h"
#include "ui/OutputControlsTabContent.h"

#include <functional>

/** Connects the monitor section and the input links to what shows, reports and
    changes them: the Output tab, the menu, the remote control and the session.
    [message thread]
*/
class MonitorSectionHooks final
{
public:
    struct Parts
    {
        MonitorSection& section;
        ChannelModel& channels;
        OutputGain& gain;
        RemoteCommands& remote;
        std::function<OutputControlsTabContent*()> outputTab;
    };

    static void connect (Parts parts);
    static void addCommands (MainCommands::Actions& actions, MonitorSection& section, OutputGain& gain);
    static void attach (OutputControlsTabContent& tab, MonitorSection& section, OutputGain& gain);

    /** The gain set to the stored reference, and the gain stored as the reference. */
    static bool recallReference (MonitorSection& section, OutputGain& gain, ChangeOrigin origin);
    static bool storeReference (MonitorSection& section, const OutputGain& gain, ChangeOrigin origin);

    /** The session's monitor section, applied before any hook exists, and read back. */
    static void restore (MonitorSection& section, const AppConfig::Monitor& saved);
    static AppConfig::Monitor capture (const MonitorSection& section);

private:
    MonitorSectionHooks() = delete;
};
