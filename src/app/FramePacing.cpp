#include "app/FramePacing.h"

#include <juce_gui_basics/juce_gui_basics.h>

void FramePacing::slowFrameworkFrames()
{
    // The rate a window's repaints follow is read from the display list when the
    // window is made or moved; the list is the framework's, refreshed from X.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

    for (auto& display : displays.displays)
        display.verticalFrequencyHz = fallbackFramesPerSecond;
}
