#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text caret that blinks only while its editor has the keyboard focus. The
    framework's own caret keeps its blink timer running, hidden, for every editor
    that ever existed: with a name editor per channel that is dozens of wake-ups
    of the message loop a second for nothing. [message thread]
*/
class FocusCaret final : public juce::CaretComponent
{
public:
    explicit FocusCaret (juce::Component* keyFocusOwner);

    void setCaretPosition (const juce::Rectangle<int>& characterArea) override;

    /** Whether its blink timer runs. */
    bool isBlinking() const noexcept { return blink.isTimerRunning(); }

    /** The framework's blink period. */
    static constexpr int blinkMs = 380;

private:
    struct Blink final : juce::Timer
    {
        explicit Blink (FocusCaret& c)
            : caret (c) {}
        void timerCallback() override { caret.step(); }
        FocusCaret& caret;
    };

    bool ownerHasFocus() const;
    bool canShow() const;
    void step();

    juce::Component* const owner;
    Blink blink { *this };

    JUCE_DECLARE_NON_COPYABLE (FocusCaret)
};
