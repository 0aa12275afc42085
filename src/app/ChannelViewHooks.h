#pragma once

#include "audio/AudioRouter.h"
#include "channels/ChannelModel.h"
#include "channels/ChannelStripManager.h"
#include "remote/osc/OSCController.h"
#include "ui/TracksTabContent.h"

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
