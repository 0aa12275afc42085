#pragma once

#include "channels/ChannelModel.h"
#include "channels/ClipIndicators.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The menu of one input, the same on a strip, a bridge meter and a Tracks row:
    rename it, reset its clip indicator, link it with the next input or unlink its
    pair. [message thread]
*/
class ChannelMenu final
{
public:
    enum Item
    {
        rename = 1,
        resetClip = 2,
        link = 3,
        unlink = 4
    };

    /** Headed by the input's number and name; "Reset Clip" only while it is latched. */
    static juce::PopupMenu build (int index, const ChannelModel& channels, const ClipIndicators& clips);

    /** Shows the menu beside the target and runs the item chosen; nothing once the
        target is gone. */
    static void show (int index, juce::Component& target, ChannelModel& channels, ClipIndicators& clips);

    static void perform (int item, int index, juce::Component& owner, ChannelModel& channels, ClipIndicators& clips);

    /** Asks for the input's new name; a confirmed name, cleaned as the Tracks rows
        clean what is typed, is stored. Nothing once the owner is gone. */
    static void askName (int index, juce::Component& owner, ChannelModel& channels);

private:
    ChannelMenu() = delete;
};
