#pragma once

#include "app/ChannelViews.h"
#include "audio/AudioRouter.h"
#include "audio/LevelTargets.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "channels/IntegratedOutputMeter.h"
#include "remote/RemoteCommands.h"
#include "ui/TracksTabContent.h"

#include <functional>
#include <memory>

/** Connects the channel model to its views: the strips or the meter bridge, the
    Tracks rows, the router, the header's label and the remote's reports; and the
    views' menu to the model and the clip indicators. [message thread]
*/
class ChannelViewHooks final
{
public:
    /** The tab is looked up when needed: it may come later. */
    struct Views
    {
        ChannelViews& inputs;
        ClipIndicators& clips;
        const juce::Component::SafePointer<TracksTabContent>& tracksTab;
        RemoteCommands& remote;
        AudioRouter& router;
        std::function<void()> showInputLabel;
        std::function<void()> layOut;
        std::function<void (bool withStrips, bool withTrackRows)> publishLevelTargets;
    };

    static void connect (ChannelModel& channels, Views views);

    /** The level words of the meters that exist and stay, for the audio callback. */
    static LevelTargets gatherLevelTargets (ChannelViews& inputs, TracksTabContent* tracksTab, IntegratedOutputMeter* outputMeter, bool withMeters, bool withTrackRows);

private:
    /** How many inputs the selection lights: both of a linked pair. */
    static int selectionWidth (const ChannelModel& channels, int index);

    ChannelViewHooks() = delete;
};
