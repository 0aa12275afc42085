/*
 * Holds what strip and bridge meters share: the channel index and name, the selection, hover and
 * clip flags, and the rules that turn a meter position into lit segments and zone colours. Setters
 * repaint only on a real change. Mouse, keyboard and accessibility actions all end in click or
 * requestMenu, which pass the channel index to the owner's callbacks.
 */
#include "channels/InputMeter.h"

#include "look/ColorScheme.h"
#include "platform/Invariant.h"

InputMeter::InputMeter (int channelIndexToShow, const juce::String& name)
    : channelIndex (channelIndexToShow), channelName (name)
{
}

InputMeter::~InputMeter()
{
    // A block that still reached this meter would write into freed memory: its owner
    // hands the callback a set without it first.
    CORVANE_INVARIANT (! level.isPublished());
}

int InputMeter::litSegmentsAt (float position) noexcept
{
    int count = 0;

    // Counts segments whose top threshold, (count + 1) / 24, the position reaches: 0.5 lights 12,
    // 1 or more lights 24, and anything below 1/24 lights none.
    while (count < numSegments && position >= (float) (count + 1) / (float) numSegments)
        ++count;

    return count;
}

juce::Colour InputMeter::segmentColour (int i)
{
    using namespace ColorScheme;
    const auto threshold = (float) (i + 1) / (float) numSegments;
    // Segments 0 to 14 are low, 15 to 18 mid and 19 to 23 high; segment 15's threshold is 16/24,
    // about 0.667.
    return threshold < 0.66f ? MeterLow : (threshold < 0.83f ? MeterMid : MeterHigh);
}

void InputMeter::setName (const juce::String& newName)
{
    if (newName == channelName)
        return;

    channelName = newName;
    nameChanged();
    repaint();
}

void InputMeter::setSelected (bool shouldBeSelected)
{
    if (shouldBeSelected == isSelected)
        return;

    isSelected = shouldBeSelected;
    selectionChanged();
    repaint();
}

void InputMeter::setClipped (bool shouldShowClip)
{
    if (shouldShowClip == clipped)
        return;

    clipped = shouldShowClip;
    repaint();
}

void InputMeter::click()
{
    if (onClick)
        onClick (channelIndex);
}

void InputMeter::requestMenu()
{
    if (onMenuRequested)
        onMenuRequested (channelIndex, *this);
}

//==============================================================================
void InputMeter::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void InputMeter::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void InputMeter::mouseDown (const juce::MouseEvent& e)
{
    // The menu comes first, so a right click on the clip mark does not reset it.
    if (e.mods.isPopupMenu())
        return requestMenu();

    // The mark is a small target: a little slack around it still counts.
    if (clipped && getClipMarkBounds().expanded (4.0f).contains (e.position))
    {
        if (onClipMarkClicked)
            onClipMarkClicked (channelIndex);

        // Returning here keeps a click on the mark from also choosing the input.
        return;
    }

    click();
}

std::unique_ptr<juce::AccessibilityHandler> InputMeter::createAccessibilityHandler()
{
    auto actions = juce::AccessibilityActions()
                       .addAction (juce::AccessibilityActionType::press, [this]
                                   { click(); })
                       .addAction (juce::AccessibilityActionType::showMenu, [this]
                                   { requestMenu(); });
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::button, std::move (actions));
}
