/*
 * Paints the two fixed notice strings in a centred block and lets every click through to whatever
 * lies beneath.
 */
#include "ui/NoDeviceNotice.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

NoDeviceNotice::NoDeviceNotice()
{
    setInterceptsMouseClicks (false, false);
}

void NoDeviceNotice::paint (juce::Graphics& g)
{
    using Style = Typography::Style;
    using Weight = Typography::Weight;

    // The block is at most 460 wide and 110 high; the title takes its top 32 pixels and the advice
    // gets up to four lines below.
    auto area = getLocalBounds().reduced (20).withSizeKeepingCentre (juce::jmin (getWidth() - 40, 460), 110);

    g.setColour (ColorScheme::TextPrimary);
    g.setFont (Typography::getFont (Style::Title, Weight::SemiBold));
    g.drawFittedText (title, area.removeFromTop (32), juce::Justification::centred, 1);

    g.setColour (ColorScheme::TextSecondary);
    g.setFont (Typography::getFont (Style::Body, Weight::Regular));
    g.drawFittedText (advice, area, juce::Justification::centredTop, 4);
}
