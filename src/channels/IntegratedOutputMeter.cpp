/*
 * Draws the output gain control and level meter side by side: a fader column where dragging sets
 * the gain, a column of 12 segments with a held peak chevron, and a column of dB labels. Gain,
 * reference and labels share one mapping of -60 to +12 dB onto the column height, so a value's
 * marker, line and label sit at the same height. getChangedArea limits a level tick's repaint to
 * the flipped segments and the chevron's old and new places.
 */
#include "channels/IntegratedOutputMeter.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

#include <cmath>

namespace
{
constexpr float minGainDb = -60.0f;
constexpr float maxGainDb = 12.0f;
constexpr int numSegments = 12;

/** Whether segment k (0 at the top) is lit at a meter position. */
bool isLit (int k, float position) noexcept
{
    // Segment 0 lights only at a full position of 1 and segment 11 from 1/12 up; the threshold
    // falls by 1/12 per segment going down.
    return position >= (float) (numSegments - k) / (float) numSegments;
}

/** What the chevron at a peak level may touch, its rounded stroke included. */
juce::Rectangle<int> chevronBounds (juce::Rectangle<float> m, float peakLevel)
{
    // The chevron spans 10 to 4.4 pixels left of the segments and 4 above and below the peak
    // height; the box adds room for the 2-pixel rounded stroke.
    const auto y = m.getHeight() * (1.0f - peakLevel) + m.getY();
    return juce::Rectangle<float> (m.getX() - 12.0f, y - 6.0f, 9.0f, 12.0f).getSmallestIntegerContainer();
}
} // namespace

IntegratedOutputMeter::IntegratedOutputMeter()
{
    setPeakHoldEnabled (true);
}

void IntegratedOutputMeter::setGainDb (float dB)
{
    gainDb = juce::jlimit (minGainDb, maxGainDb, dB);
    repaint();
}

void IntegratedOutputMeter::setReferenceDb (float dB)
{
    referenceDb = juce::jlimit (minGainDb, maxGainDb, dB);
    repaint();
}

//==============================================================================
void IntegratedOutputMeter::resized()
{
    // The top and bottom 8 pixels are margins, so the 16-pixel marker triangle and the 12-pixel
    // labels are not cut off at +12 and -60. The fader takes up to 32 pixels, the meter up to 64
    // and the scale the rest: width 140 gives 32, 64 and 44, while width 50 gives 32, 18 and 0.
    const auto w = juce::jmax (0, getWidth());
    const auto h = juce::jmax (0, getHeight() - 16);
    const auto fw = juce::jmin (w, 32);
    const auto mw = juce::jmin (w - fw, 64);

    faderArea = { 0, 8, fw, h };
    meterArea = { fw, 8, mw, h };
    scaleArea = { fw + mw, 8, w - fw - mw, h };
}

//==============================================================================
void IntegratedOutputMeter::mouseEnter (const juce::MouseEvent& e)
{
    isHovering = faderArea.contains (e.getPosition());
    repaint();
}

void IntegratedOutputMeter::mouseMove (const juce::MouseEvent& e)
{
    const auto hovering = faderArea.contains (e.getPosition());

    // Repaints only when the pointer crosses the fader's edge, not on every move.
    if (hovering != isHovering)
    {
        isHovering = hovering;
        repaint();
    }
}

void IntegratedOutputMeter::mouseExit (const juce::MouseEvent&)
{
    isHovering = false;
    repaint();
}

void IntegratedOutputMeter::mouseDown (const juce::MouseEvent& e)
{
    if (! faderArea.contains (e.getPosition()))
        return;

    isDragging = true;
    setGainFromY (e.getPosition().y);
}

void IntegratedOutputMeter::mouseDrag (const juce::MouseEvent& e)
{
    if (isDragging)
        setGainFromY (e.getPosition().y);
}

void IntegratedOutputMeter::mouseUp (const juce::MouseEvent&)
{
    isDragging = false;
    repaint();
}

void IntegratedOutputMeter::setGainFromY (int y)
{
    const auto top = (float) faderArea.getY();
    const auto height = (float) faderArea.getHeight();
    // 0 at the fader's top and 1 at its bottom; a fader of zero height counts as the top.
    const auto fromTop = height > 0.0f ? ((float) y - top) / height : 0.0f;

    // The top maps to +12 dB and the bottom to -60; one sixth down gives (1 - 1/6) * 72 - 60 = 0
    // dB. Drags past either end clamp, and onGainChanged is called on every move, whether the
    // value changed or not.
    gainDb = juce::jlimit (minGainDb, maxGainDb, (1.0f - fromTop) * 72.0f - 60.0f);
    repaint();

    if (onGainChanged)
        onGainChanged (gainDb);
}

//==============================================================================
juce::Rectangle<float> IntegratedOutputMeter::getSegmentBounds (int k) const noexcept
{
    const auto m = meterArea.toFloat();
    // The 11 pixels are the 1-pixel gaps between the 12 segments. A 251-pixel meter gives segments
    // 20 tall, with segment 0 at the top and segment 11 ending at the bottom.
    const auto t = (m.getHeight() - 11.0f) / (float) numSegments;
    return { m.getX(), m.getY() + (float) k * (t + 1.0f), m.getWidth(), t };
}

juce::Rectangle<int> IntegratedOutputMeter::getChangedArea (const Shown& before, const Shown& after) const
{
    juce::Rectangle<int> changed;

    for (int k = 0; k < numSegments; ++k)
        if (isLit (k, before.position) != isLit (k, after.position))
            changed = changed.getUnion (getSegmentBounds (k).expanded (3.0f).getSmallestIntegerContainer());

    // A peak that moved or faded is repainted at both its old and new heights, so no trace of the
    // old chevron stays.
    if (before.peakLevel != after.peakLevel || before.peakAlpha != after.peakAlpha)
    {
        const auto m = meterArea.toFloat();
        changed = changed.getUnion (chevronBounds (m, before.peakLevel)).getUnion (chevronBounds (m, after.peakLevel));
    }

    return changed;
}

void IntegratedOutputMeter::paint (juce::Graphics& g)
{
    // The order sets the stacking: the gain marker covers the reference line, and the 0 dB line
    // comes last, over the segments.
    paintReferenceMark (g);
    paintGainMarker (g);
    paintSegments (g);
    paintPeakMarker (g);
    paintScale (g);

    // 0 dB of the gain scale, across the segment column.
    const auto m = meterArea.toFloat();
    const auto y = m.getY() + m.getHeight() / 6.0f;

    if (g.clipRegionIntersects (juce::Rectangle<float> (m.getX() - 5.0f, y - 1.0f, m.getWidth() + 6.0f, 2.0f).getSmallestIntegerContainer()))
    {
        g.setColour (ColorScheme::TextPrimary.withAlpha ((juce::uint8) 0x66));
        g.drawLine (m.getX() - 4.0f, y, m.getRight(), y, 1.0f);
    }
}

void IntegratedOutputMeter::paintGainMarker (juce::Graphics& g) const
{
    const auto f = faderArea.toFloat();
    // The inverse of setGainFromY's mapping, so 0 dB lands one sixth down the fader.
    const auto y = (1.0f - (gainDb + 60.0f) / 72.0f) * f.getHeight() + f.getY();
    const auto cx = (float) (faderArea.getWidth() / 2) + f.getX();

    if (! g.clipRegionIntersects (juce::Rectangle<float> (cx - 10.0f, y - 9.0f, 16.0f, 18.0f).getSmallestIntegerContainer()))
        return;

    juce::Path marker;
    // A triangle pointing right, 14 wide and 16 tall, with its tip at the gain's height.
    marker.addTriangle (cx - 9.0f, y - 8.0f, cx + 5.0f, y, cx - 9.0f, y + 8.0f);

    auto colour = ColorScheme::Primary;

    if (isDragging)
        colour = ColorScheme::PrimaryLight;
    else if (isHovering)
        colour = ColorScheme::Primary.brighter (0.2f);

    g.setColour (colour);
    g.fillPath (marker);
}

void IntegratedOutputMeter::paintReferenceMark (juce::Graphics& g) const
{
    // A line across the fader column; at the gain itself the marker stands for it.
    if (std::abs (referenceDb - gainDb) < 0.05f)
        return;

    const auto f = faderArea.toFloat();
    const auto y = (1.0f - (referenceDb + 60.0f) / 72.0f) * f.getHeight() + f.getY();
    g.setColour (ColorScheme::Warning);
    g.fillRect (juce::Rectangle<float> (f.getX() + 2.0f, y - 1.0f, juce::jmax (0.0f, f.getWidth() - 4.0f), 2.0f));
}

void IntegratedOutputMeter::paintSegments (juce::Graphics& g) const
{
    const auto m = meterArea.toFloat();
    const auto t = (m.getHeight() - 11.0f) / (float) numSegments;
    const auto lit = levelToPosition (displayLevel);

    for (int k = 0; k < numSegments; ++k)
    {
        const auto segment = getSegmentBounds (k);

        if (! g.clipRegionIntersects (segment.expanded (3.0f).getSmallestIntegerContainer()))
            continue;

        // Segments 0 to 2 are high, 3 and 4 mid and 5 to 11 low; segment 2's threshold is 10/12,
        // about 0.833, just over 0.83.
        const auto threshold = (float) (numSegments - k) / (float) numSegments;
        const auto colour = threshold > 0.83f   ? ColorScheme::MeterHigh
                            : threshold > 0.66f ? ColorScheme::MeterMid
                                                : ColorScheme::MeterLow;

        if (isLit (k, lit))
        {
            g.setColour (colour);
            g.fillRoundedRectangle (segment, 2.0f);
            g.setColour (colour.withAlpha ((juce::uint8) 0x4C));
            g.drawRoundedRectangle (segment.getX() - 1.0f,
                                    segment.getY() - 1.0f,
                                    juce::jmax (0.0f, m.getWidth() + 2.0f),
                                    juce::jmax (0.0f, t + 2.0f),
                                    3.0f,
                                    2.0f);
        }
        else
        {
            g.setColour (ColorScheme::MeterSegmentOff.withAlpha ((juce::uint8) 0x80));
            g.fillRoundedRectangle (segment, 2.0f);
            g.setColour (ColorScheme::BorderNormal.withAlpha ((juce::uint8) 0xCC));
            g.drawRoundedRectangle (segment, 2.0f, 1.0f);
        }
    }
}

void IntegratedOutputMeter::paintPeakMarker (juce::Graphics& g) const
{
    if (! isPeakShown())
        return;

    const auto m = meterArea.toFloat();

    if (! g.clipRegionIntersects (chevronBounds (m, peakLevel)))
        return;

    // peakLevel is taken as a position from 0 at the bottom to 1 at the top, as in chevronBounds.
    const auto y = m.getHeight() * (1.0f - peakLevel) + m.getY();

    juce::Path chevron;
    chevron.startNewSubPath (m.getX() - 10.0f, y - 4.0f);
    chevron.lineTo (m.getX() - 4.4f, y);
    chevron.lineTo (m.getX() - 10.0f, y + 4.0f);

    g.setColour (ColorScheme::TextPrimary.withAlpha (0.9f * peakAlpha));
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void IntegratedOutputMeter::paintScale (juce::Graphics& g) const
{
    static constexpr int values[] = { 12, 0, -6, -12, -18, -24, -30, -36, -42, -48, -54, -60 };
    const auto s = scaleArea.toFloat();

    g.setFont (Typography::Internal::getCachedFont (Typography::Style::Caption, Typography::Weight::Regular, 9.0f));

    for (const auto value : values)
    {
        // Each label is a 12-pixel box centred on its value's height. The scale column has the
        // fader's top and height, so the labels line up with the marker.
        const auto y = (1.0f - ((float) value + 60.0f) / 72.0f) * s.getHeight() + s.getY() - 6.0f;
        const juce::Rectangle<float> area (s.getX(), y, s.getWidth(), 12.0f);

        if (! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
            continue;

        const auto text = value > 0 ? "+" + juce::String (value) : juce::String (value);
        // Only +12 takes the high colour and only 0 the mid one; every negative value uses the
        // secondary text colour.
        const auto colour = value >= 6   ? ColorScheme::MeterHigh.withAlpha ((juce::uint8) 0xCC)
                            : value >= 0 ? ColorScheme::MeterMid.withAlpha ((juce::uint8) 0xCC)
                                         : ColorScheme::TextSecondary;

        g.setColour (colour);
        g.drawText (text, area, juce::Justification::centredRight, false);
    }
}
