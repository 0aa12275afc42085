#pragma once

#include "channels/ChannelModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Asks before every track name is cleared. [message thread] */
class ClearNamesConfirmation final
{
public:
    /** The channels belong to the owner: they are cleared only while it lives. */
    static void ask (juce::Component& owner, ChannelModel& channels);

private:
    ClearNamesConfirmation() = delete;
};
