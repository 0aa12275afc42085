/*
 * Draws the panel's drag strip with a centred grip line, brightened while hovered, and turns mouse
 * drags into pixel deltas along one axis for onDrag.
 */
#include "ui/ResizeHandle.h"

#include "look/ColorScheme.h"

void ResizeHandle::paint (juce::Graphics& g)
{
    g.fillAll (isHovered ? ColorScheme::BorderNormal.brighter (0.2f) : ColorScheme::BorderNormal);

    const auto cx = (float) (getWidth() / 2);
    const auto cy = (float) (getHeight() / 2);
    g.setColour (ColorScheme::TextSecondary);

    // A vertical handle, on a side panel, gets a vertical grip line.
    if (isVertical)
        g.drawLine (cx, cy - 20.0f, cx, cy + 20.0f, 2.0f);
    else
        g.drawLine (cx - 20.0f, cy, cx + 20.0f, cy, 2.0f);
}

void ResizeHandle::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void ResizeHandle::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

// Screen coordinates keep the delta true while the handle itself moves with the panel during the
// drag.
int ResizeHandle::axisPosition (const juce::MouseEvent& e) const
{
    const auto screen = e.getScreenPosition();
    return isVertical ? screen.x : screen.y;
}

void ResizeHandle::mouseDown (const juce::MouseEvent& e)
{
    lastDragPosition = axisPosition (e);
}

void ResizeHandle::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = axisPosition (e);

    if (onDrag)
        onDrag (p - lastDragPosition);

    // The base moves after every step, so the deltas add up to the total movement since mouseDown.
    lastDragPosition = p;
}
