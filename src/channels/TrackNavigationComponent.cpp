/*
 * A pill-shaped header control with a chevron zone at each end and the channel label between them.
 * resized computes the two zones; mouseMove, mouseExit and mouseDown hit-test those stored
 * rectangles for hover and clicks, and paint draws each chevron in the colour its hover flag
 * picks.
 */
#include "channels/TrackNavigationComponent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

TrackNavigationComponent::TrackNavigationComponent()
{
    addAndMakeVisible (channelLabel);
    channelLabel.setText ("No Input Selected", juce::dontSendNotification);
    channelLabel.setJustificationType (juce::Justification::centred);
    channelLabel.setColour (juce::Label::textColourId, ColorScheme::TextSecondary);
    channelLabel.setTitle ("Current Channel");
    channelLabel.setDescription ("Currently selected audio channel");
    // The label takes no clicks, so movement over it still reaches mouseMove here and clears both
    // hovers.
    channelLabel.setInterceptsMouseClicks (false, false);
}

void TrackNavigationComponent::resized()
{
    const auto font = Typography::getFont (Typography::Style::Caption, Typography::Weight::Bold);

    if (channelLabel.getFont() != font)
        channelLabel.setFont (font);

    const auto w = getWidth();
    const auto h = getHeight();
    // Each end gets up to 32 px, the left one first: w 200 leaves the label 136 px, while w 50
    // gives 32 and 18 and the label 0.
    const auto p = juce::jmin (w, 32);
    const auto q = juce::jmin (w - p, 32);

    previousArea = { 0, 0, p, h };
    nextArea = { w - q, 0, q, h };
    channelLabel.setBounds (p, 0, w - p - q, h);
}

void TrackNavigationComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto previous = previousArea.contains (e.getPosition());
    const auto next = nextArea.contains (e.getPosition());

    // Repaints only when a hover flag actually changes.
    if (previous != isPreviousHovered || next != isNextHovered)
    {
        isPreviousHovered = previous;
        isNextHovered = next;
        repaint();
    }
}

void TrackNavigationComponent::mouseExit (const juce::MouseEvent&)
{
    if (isPreviousHovered || isNextHovered)
    {
        isPreviousHovered = isNextHovered = false;
        repaint();
    }
}

void TrackNavigationComponent::mouseDown (const juce::MouseEvent& e)
{
    if (previousArea.contains (e.getPosition()))
    {
        if (onPrevious)
            onPrevious();
    }
    else if (nextArea.contains (e.getPosition()))
    {
        if (onNext)
            onNext();
    }
}

juce::Path TrackNavigationComponent::makeChevron (juce::Rectangle<int> area, int height, bool pointsLeft)
{
    const auto centre = area.toFloat().getCentre();
    // The arms are sized from the component's height, not the zone's: height 32 gives a = 8 and b
    // = 4.8, so the chevron is 9.6 wide and 16 tall, apex to the left when pointsLeft.
    const auto a = (float) height / 4.0f;
    const auto b = 0.6f * a;
    const auto outer = pointsLeft ? b : -b;

    juce::Path chevron;
    chevron.startNewSubPath (centre.x + outer, centre.y - a);
    chevron.lineTo (centre.x - outer, centre.y);
    chevron.lineTo (centre.x + outer, centre.y + a);
    return chevron;
}

float TrackNavigationComponent::getChevronThickness (int height) noexcept
{
    // Six percent of the height, at least 1.5 px: 32 gives 1.92, and 20 gives 1.5.
    return juce::jmax (0.06f * (float) height, 1.5f);
}

void TrackNavigationComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (ColorScheme::BackgroundMedium.withAlpha ((juce::uint8) 0xCC));
    // A radius of h/2 makes both ends semicircles; the border is inset by half a pixel so its 1 px
    // line falls on pixel centres.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, h / 2.0f);
    g.setColour (ColorScheme::Primary);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), h / 2.0f, 1.0f);

    const juce::PathStrokeType stroke (getChevronThickness (getHeight()), juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (isPreviousHovered ? ColorScheme::Primary : ColorScheme::TextSecondary);
    g.strokePath (makeChevron (previousArea, getHeight(), true), stroke);

    g.setColour (isNextHovered ? ColorScheme::Primary : ColorScheme::TextSecondary);
    g.strokePath (makeChevron (nextArea, getHeight(), false), stroke);
}

void TrackNavigationComponent::showClip (bool clipped)
{
    // Only the flag and the label's colour change; isClipShown reads the flag.
    clipShown = clipped;
    channelLabel.setColour (juce::Label::textColourId, clipped ? ColorScheme::Error : ColorScheme::TextSecondary);
}
