/*
 * Draws a dimmed overlay with a centred rounded box whose size the subclass supplies, and routes
 * each click: inside the box to handleContentClick, outside to onClose or, when closing on click
 * is off, to onBackgroundClick. resized computes the box, and both resizeContent and paint use it
 * afterwards.
 */
#include "ui/ModalBase.h"

#include "look/ColorScheme.h"

ModalBase::ModalBase()
{
    setVisible (false);
    setInterceptsMouseClicks (true, true);
    setAlwaysOnTop (true);
}

void ModalBase::resized()
{
    const auto cw = getContentWidth();
    const auto ch = getContentHeight();
    // Example: a 600 x 400 overlay with a 300 x 200 content box puts the box at (150, 100).
    contentBounds = { (getWidth() - cw) / 2, (getHeight() - ch) / 2, cw, ch };
    resizeContent (contentBounds);
}

void ModalBase::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::ModalOverlay);

    const auto box = contentBounds.toFloat();
    g.setColour (ColorScheme::ModalBackground);
    g.fillRoundedRectangle (box, 12.0f);
    g.setColour (ColorScheme::Primary.withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle (box, 12.0f, 2.0f);

    paintContent (g, contentBounds);
}

void ModalBase::mouseDown (const juce::MouseEvent& e)
{
    if (contentBounds.contains (e.getPosition()))
    {
        handleContentClick (e);
        return;
    }

    if (closesOnClick)
    {
        if (onClose)
            onClose();
    }
    else if (onBackgroundClick)
    {
        onBackgroundClick();
    }
}

void ModalBase::handleContentClick (const juce::MouseEvent&)
{
    // By default a click inside the box also closes the overlay, unless closing on click has been
    // turned off.
    if (closesOnClick && onClose)
        onClose();
}

void ModalBase::addLabel (juce::Label& label, const juce::String& text, juce::Font font, juce::Colour colour)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}
