/*
 * Maps palette entries onto the standard widgets' colour IDs once, in the constructor, and answers
 * every font query from Typography, whose cache makes repeated calls cheap. Text editors get a
 * FocusCaret instead of the framework's caret.
 */
#include "look/AudioCorvaneLookAndFeel.h"

#include "look/ColorScheme.h"
#include "look/FocusCaret.h"
#include "look/Typography.h"

using Style = Typography::Style;
using Weight = Typography::Weight;

AudioCorvaneLookAndFeel::AudioCorvaneLookAndFeel()
{
    using namespace ColorScheme;

    setColour (juce::TextButton::buttonColourId, ButtonBackground);
    setColour (juce::TextButton::buttonOnColourId, Primary);
    // Both text colours match, so a button's text stays TextPrimary whether toggled on or off;
    // only the fill changes to Primary.
    setColour (juce::TextButton::textColourOffId, TextPrimary);
    setColour (juce::TextButton::textColourOnId, TextPrimary);

    setColour (juce::ComboBox::backgroundColourId, BackgroundMedium);
    setColour (juce::ComboBox::textColourId, TextPrimary);
    setColour (juce::ComboBox::outlineColourId, BorderNormal);
    setColour (juce::ComboBox::buttonColourId, BackgroundDark);
    setColour (juce::ComboBox::arrowColourId, TextSecondary);
    setColour (juce::ComboBox::focusedOutlineColourId, BorderFocus);

    setColour (juce::PopupMenu::backgroundColourId, BackgroundMedium);
    setColour (juce::PopupMenu::textColourId, TextPrimary);
    // Alpha 0x33 is 51 of 255, about 20% Primary over the menu background.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Primary.withAlpha ((juce::uint8) 0x33));
    setColour (juce::PopupMenu::highlightedTextColourId, TextPrimary);

    setColour (juce::Slider::backgroundColourId, BackgroundMedium);
    setColour (juce::Slider::thumbColourId, Primary);
    // 0x4C is 76 of 255, so the track shows Primary at about 30%.
    setColour (juce::Slider::trackColourId, Primary.withAlpha ((juce::uint8) 0x4C));
    setColour (juce::Slider::textBoxTextColourId, TextPrimary);
    setColour (juce::Slider::textBoxBackgroundColourId, BackgroundMedium);
    setColour (juce::Slider::textBoxOutlineColourId, BorderNormal);

    setColour (juce::AlertWindow::backgroundColourId, BackgroundMedium);
    setColour (juce::AlertWindow::textColourId, TextPrimary);
    setColour (juce::AlertWindow::outlineColourId, BorderNormal);
}

juce::Font AudioCorvaneLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The button height is ignored: every button gets Body bold, 14 px.
    return Typography::getFont (Style::Body, Weight::Bold);
}

juce::Font AudioCorvaneLookAndFeel::getAlertWindowTitleFont()
{
    return Typography::getFont (Style::Title, Weight::Bold);
}

juce::Font AudioCorvaneLookAndFeel::getAlertWindowMessageFont()
{
    return Typography::getFont (Style::Body, Weight::Regular);
}

juce::Font AudioCorvaneLookAndFeel::getAlertWindowFont()
{
    return Typography::getFont (Style::Body, Weight::Regular);
}

juce::Font AudioCorvaneLookAndFeel::getPopupMenuFont()
{
    return Typography::getFont (Style::Body, Weight::Regular);
}

juce::Font AudioCorvaneLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return Typography::getFont (Style::Body, Weight::Regular);
}

juce::Font AudioCorvaneLookAndFeel::getLabelFont (juce::Label& label)
{
    // Hands back the label's own font, so each label keeps whatever font it was given rather than
    // a theme font.
    return label.getFont();
}

juce::CaretComponent* AudioCorvaneLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The text editor that asks takes ownership of the returned caret.
    return new FocusCaret (keyFocusOwner);
}
