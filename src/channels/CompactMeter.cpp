/*
 * Draws one compact input meter: a rounded panel with a 24-segment bar rising from the bottom, a
 * clip mark across its top and the channel number in a 14-pixel strip below. The static area
 * functions turn a width and height into each part's rectangle, and both painting and the
 * clip-mark hit test go through them. A level tick is repainted only over the segments whose lit
 * state flips, and each paint step skips whatever lies outside the clip region.
 */
#include "channels/CompactMeter.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

CompactMeter::CompactMeter (int channelIndexToShow, const juce::String& name)
    : InputMeter (channelIndexToShow, name)
{
    // Every pixel is painted: a tick's repaint stops here, not at the parents.
    setOpaque (true);
    setWantsKeyboardFocus (true);
    // A click selects, as on a strip; the keyboard reaches meters by Tab.
    setMouseClickGrabsKeyboardFocus (false);
    describe();
}

void CompactMeter::describe()
{
    // The number is one-based: channel 0 named Kick reads "1 - Kick", while an unnamed channel
    // shows only "1".
    auto text = juce::String (channelIndex + 1);

    if (channelName.isNotEmpty())
        text << " - " << channelName;

    setTooltip (text);
    setTitle (text);
}

//==============================================================================
bool CompactMeter::keyPressed (const juce::KeyPress& key)
{
    // Unhandled keys return false, so arrows go on to the parent components; in the bridge, those
    // move the focus.
    if (key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey)
        click();
    else if (key == juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0))
        requestMenu();
    else
        return false;

    return true;
}

//==============================================================================
juce::Rectangle<float> CompactMeter::getPanelArea (float w, float h) noexcept
{
    return { 0.0f, 0.0f, w, juce::jmax (0.0f, h - (float) numberHeight) };
}

juce::Rectangle<float> CompactMeter::getClipMarkArea (float w, float h) noexcept
{
    // Inset 2 pixels, at most 5 tall and never taller than the panel less its insets, so it sits
    // above the bar, which starts at 9.
    return { 2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmin (5.0f, juce::jmax (0.0f, h - (float) numberHeight - 4.0f)) };
}

juce::Rectangle<float> CompactMeter::getBarArea (float w, float h) noexcept
{
    const auto panel = getPanelArea (w, h);
    // The bar starts at 9 to clear the clip mark and keeps 3 pixels from the panel's sides and
    // bottom; jmax keeps width and height from going negative. For w = 20, h = 114 the panel is
    // 100 tall and the bar runs from (3, 9) to (17, 97).
    return juce::Rectangle<float>::leftTopRightBottom (3.0f, 9.0f, juce::jmax (3.0f, w - 3.0f), juce::jmax (9.0f, panel.getBottom() - 3.0f));
}

juce::Rectangle<float> CompactMeter::getNumberArea (float w, float h) noexcept
{
    return { 0.0f, juce::jmax (0.0f, h - (float) numberHeight), w, (float) juce::jmin ((float) numberHeight, h) };
}

juce::Rectangle<float> CompactMeter::getSegment (int i) const noexcept
{
    const auto bar = getBarArea ((float) getWidth(), (float) getHeight());
    // Segment 0 is at the bottom. An 88-pixel bar gives a pitch of about 3.67, so each segment
    // gets a 1-pixel gap; a 60-pixel bar gives 2.5 and no gap.
    const auto pitch = bar.getHeight() / (float) numSegments;
    // Gaps only where they stay visible; tight meters show one continuous bar.
    const auto gap = pitch >= 3.0f ? 1.0f : 0.0f;
    return { bar.getX(), bar.getBottom() - (float) (i + 1) * pitch, bar.getWidth(), pitch - gap };
}

juce::Rectangle<int> CompactMeter::getChangedArea (const Shown& before, const Shown& after) const
{
    const auto from = litSegmentsAt (before.position);
    const auto to = litSegmentsAt (after.position);

    // An empty rectangle when the lit count is unchanged, so only a level that crosses a segment
    // boundary needs painting.
    if (from == to)
        return {};

    // Only the flipped segments: going from 5 to 8 lit, the union of segments 5 and 7 covers 5, 6
    // and 7.
    return getSegment (juce::jmin (from, to)).getUnion (getSegment (juce::jmax (from, to) - 1)).getSmallestIntegerContainer();
}

//==============================================================================
void CompactMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // A tick's repaint is clipped to the segments that changed: the rest is skipped cheaply.
    paintPanel (g, w, h);
    paintSegments (g, litSegmentsAt (levelToPosition (displayLevel)));
    paintNumber (g, w, h);
}

void CompactMeter::paintPanel (juce::Graphics& g, float w, float h) const
{
    using namespace ColorScheme;

    g.fillAll (BackgroundDark);

    const auto panel = getPanelArea (w, h);
    g.setColour (MeterBackground);
    g.fillRoundedRectangle (panel, 3.0f);

    if (isSelected)
    {
        g.setColour (SelectedOverlay);
        g.fillRoundedRectangle (panel, 3.0f);
        g.setColour (FocusRing);
        g.drawRoundedRectangle (panel.reduced (0.75f), 3.0f, 1.5f);
    }
    else
    {
        g.setColour (isHovered ? BorderHover : BorderNormal);
        g.drawRoundedRectangle (panel.reduced (0.5f), 3.0f, 1.0f);
    }

    if (clipped)
    {
        g.setColour (Error);
        g.fillRoundedRectangle (getClipMarkArea (w, h), 1.5f);
    }
}

void CompactMeter::paintSegments (juce::Graphics& g, int litCount) const
{
    for (int i = 0; i < numSegments; ++i)
    {
        const auto segment = getSegment (i);

        if (! g.clipRegionIntersects (segment.getSmallestIntegerContainer()))
            continue;

        g.setColour (i < litCount ? segmentColour (i) : ColorScheme::MeterSegmentOff.withAlpha ((juce::uint8) 0x4C));
        g.fillRect (segment);
    }
}

void CompactMeter::paintNumber (juce::Graphics& g, float w, float h) const
{
    const auto area = getNumberArea (w, h);

    if (! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    const auto text = juce::String (channelIndex + 1);
    // Three digits still fit a meter of the narrowest width.
    const auto size = juce::jmin (10.0f, w / (0.62f * (float) text.length()));
    const auto weight = isSelected ? Typography::Weight::Bold : Typography::Weight::Regular;
    g.setColour (isSelected ? ColorScheme::Primary200 : ColorScheme::TextSecondary);
    g.setFont (Typography::Internal::getCachedFont (Typography::Style::Caption, weight, size));
    g.drawText (text, area, juce::Justification::centred, false);

    // A focused meter shows a line along the bottom of the number strip; focusGained and focusLost
    // repaint so it follows the focus.
    if (hasKeyboardFocus (false))
    {
        g.setColour (ColorScheme::FocusRing);
        g.fillRect (area.withTop (area.getBottom() - 1.5f).reduced (2.0f, 0.0f));
    }
}
