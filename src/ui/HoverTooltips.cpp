/*
 * Keeps a tooltip window alive only while the pointer rests on a part of the watched area that has
 * a tooltip. Each enter or exit of any descendant checks again which component is under the
 * pointer.
 */
#include "ui/HoverTooltips.h"

HoverTooltips::HoverTooltips (juce::Component& areaToWatch, int delay)
    : area (areaToWatch), delayMs (delay)
{
    // Passing true also delivers the events of every child, so moving from one part to another
    // calls update.
    area.addMouseListener (this, true);
}

HoverTooltips::~HoverTooltips()
{
    area.removeMouseListener (this);
}

void HoverTooltips::mouseEnter (const juce::MouseEvent&)
{
    update();
}

void HoverTooltips::mouseExit (const juce::MouseEvent&)
{
    update();
}

void HoverTooltips::update()
{
    // Leaving one part for the next: the pointer is already over the next one.
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    auto* client = dynamic_cast<juce::TooltipClient*> (under);
    const auto wanted = client != nullptr && area.isParentOf (under) && client->getTooltip().isNotEmpty();

    if (! wanted)
        window.reset();
    else if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow> (nullptr, delayMs);
}
