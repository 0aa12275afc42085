/*
 * Shows the caret only while its owner has focus and no modal blocks it; each move restarts the
 * blink, each tick flips visibility.
 */
#include "look/FocusCaret.h"

FocusCaret::FocusCaret (juce::Component* keyFocusOwner)
    : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner)
{
}

void FocusCaret::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    // The editor moves its caret on every focus change, gained or lost.
    setBounds (characterArea.withWidth (2));
    setVisible (canShow());

    if (ownerHasFocus())
        blink.startTimer (blinkMs);
    else
        blink.stopTimer();
}

bool FocusCaret::ownerHasFocus() const
{
    // A caret with no owner counts as focused.
    return owner == nullptr || owner->hasKeyboardFocus (false);
}

bool FocusCaret::canShow() const
{
    return ownerHasFocus() && (owner == nullptr || ! owner->isCurrentlyBlockedByAnotherModalComponent());
}

void FocusCaret::step()
{
    if (! ownerHasFocus())
    {
        setVisible (false);
        blink.stopTimer();
        return;
    }

    // Flips: a visible caret hides, a hidden one shows only if canShow allows.
    setVisible (canShow() && ! isVisible());
}
