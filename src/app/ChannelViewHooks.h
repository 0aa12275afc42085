#pragma once

#include "app/ChannelViews.h"
#include "audio/AudioRouter.h"
#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"
#include "channels/TracksTabContent.h"
#include "osc/OSCController.h"

#include <functional>
#include <memory>

/** Connects the channel model to its views: the strips or the meter bridge, the
    Tracks rows, the router, the header's label and the remote's feedback; and the
    views' menu to the model and the clip indicators. [message thread]
*/
class ChannelViewHooks final
{
public:
    /** The tab and the controller are looked up when needed: they may come later. */
    struct Views
    {
        ChannelViews& inputs;
        ClipIndicators& clips;
        const juce::Component::SafePointer<TracksTabContent>& tracksTab;
        const std::unique_ptr<OSCController>& osc;
        AudioRouter& router;
        std::function<void()> showInputLabel;
        std::function<void()> layOut;
        std::function<void (bool withStrips, bool withTrackRows)> publishLevelTargets;
    };

    static void connect (ChannelModel& channels, Views views);

private:
    ChannelViewHooks() = delete;
};
