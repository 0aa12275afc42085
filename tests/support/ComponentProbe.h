#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drives a component without a window: synthetic mouse events and snapshots of
    its painting over a known background. */
namespace ComponentProbe
{
juce::MouseEvent mouseAt (juce::Component& component, int x, int y, juce::ModifierKeys modifiers = {});

/** Paints the component over a filled background into an image of its size. */
juce::Image snapshot (juce::Component& component, juce::Colour background);

/** Largest difference of any of the four channels. */
int distance (juce::Colour a, juce::Colour b);

/** Whether any pixel of the area is within tolerance of the colour. */
bool anyPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance);

/** The top-level window on screen with that title (an alert, a dialog), if any. */
juce::Component* windowNamed (const juce::String& title);
} // namespace ComponentProbe
