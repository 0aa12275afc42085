#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the standard widgets the palette's colours and the typography's fonts. */
class AudioCorvaneLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    AudioCorvaneLookAndFeel();

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;

    /** A caret that sleeps while its editor lacks the focus. */
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioCorvaneLookAndFeel)
};
