#pragma once

#include "audio/AudioRouter.h"
#include "audio/LevelTargets.h"
#include "channels/ChannelModel.h"
#include "channels/ChannelStripManager.h"
#include "channels/IntegratedOutputMeter.h"
#include "channels/TracksTabContent.h"
#include "remote/RemoteCommands.h"

#include <functional>
#include <memory>

/** Connects the channel model to its views: the strips, the Tracks rows, the
    router, the header's label and the remote's feedback. [message thread]
*/
class ChannelViewHooks final
{
public:
    /** The tab and the controller are looked up when needed: they may come later. */
    struct Views
    {
        ChannelStripManager& strips;
        const juce::Component::SafePointer<TracksTabContent>& tracksTab;
        RemoteCommands& remote;
        AudioRouter& router;
        std::function<void()> showInputLabel;
        std::function<void()> layOut;
        std::function<void (bool withStrips, bool withTrackRows)> publishLevelTargets;
    };

    static void connect (ChannelModel& channels, Views views);

    /** The level words of the meters that exist and stay, for the audio callback. */
    static LevelTargets gatherLevelTargets (ChannelStripManager& strips, TracksTabContent* tracksTab, IntegratedOutputMeter* outputMeter, bool withStrips, bool withTrackRows);

private:
    ChannelViewHooks() = delete;
};
