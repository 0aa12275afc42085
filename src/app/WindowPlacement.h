#pragma once

#include "config/AppConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the main window opens and what the session keeps of it: the bounds the
    user left it with, brought back within the visible screen. [message thread]
*/
class WindowPlacement final
{
public:
    /** The session's window bounds; empty when it holds none. */
    static juce::Rectangle<int> getSaved (const AppConfig& config);

    /** Saved bounds shrunk to the screen area and moved fully into it. */
    static juce::Rectangle<int> fitOnScreen (juce::Rectangle<int> saved, juce::Rectangle<int> screenArea);

    /** Puts the window at its saved bounds on the screen that shows most of them, or
        centres it at its current size when none were saved. True when saved bounds
        were used. */
    static bool place (juce::ResizableWindow& window, juce::Rectangle<int> saved);

    /** The bounds of the window around the content into the session; nothing changes
        without such a window, or while it is minimised or full screen. True when they
        differ from what the session held. */
    static bool capture (const juce::Component& content, AppConfig& config);

private:
    WindowPlacement() = delete;
};
