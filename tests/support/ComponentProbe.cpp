/*
 * Helpers for GUI tests: building synthetic mouse events at a point, rendering a component over a
 * known background into an image, searching an area for a colour within a tolerance, and finding a
 * showing top-level window by title.
 */
#include "support/ComponentProbe.h"

#include <cstdlib>

namespace ComponentProbe
{
juce::MouseEvent mouseAt (juce::Component& component, int x, int y, juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position ((float) x, (float) y);

    // Uses the main mouse source with zero pressure, orientation, rotation and tilt. The component
    // is both the event component and the originator, the down position and time equal the current
    // ones, and the event is a single click without a drag.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             &component,
                             &component,
                             now,
                             position,
                             now,
                             1,
                             false);
}

juce::Image snapshot (juce::Component& component, juce::Colour background)
{
    // jmax keeps a zero-sized component from producing an empty image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    // Passing false lets the component's own alpha apply to the painting.
    component.paintEntireComponent (g, false);
    return image;
}

// The largest per-channel gap. For example, (10,20,30,255) against (12,25,30,255) gives 5.
int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}

bool anyPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (distance (image.getPixelAt (x, y), colour) <= tolerance)
                return true;

    return false;
}
} // namespace ComponentProbe

juce::Component* ComponentProbe::windowNamed (const juce::String& title)
{
    // Returns the first match in desktop order. A hidden window with the same title is skipped.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == title && c->isShowing())
            return c;

    return nullptr;
}
