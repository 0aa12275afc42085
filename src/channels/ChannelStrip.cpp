/*
 * Paints one input channel's tile: a rounded background, a label, a meter frame with lit and unlit
 * segments, an optional selection glow and a clip mark. A full paint draws every layer. A level
 * tick whose clip lies inside getSegmentArea draws only the segment area, from a SegmentPictures
 * image built by paintSegmentArea when fits allows it. getChangedArea tells the InputMeter base
 * which pixels differ between two shown states, so a tick repaints only those pixels. The glow
 * image and the pictures depend on size and selection, so resized and selectionChanged both drop
 * them.
 */
#include "channels/ChannelStrip.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

#include <cmath>

namespace
{
/** Width of one segment in a meter frame; they start at x = 16, 2 apart. In
    narrow strips it is negative and the segments run into one bar. */
float segmentWidth (juce::Rectangle<float> frame) noexcept
{
    // Example: a frame 54 wide gives (46 - 46) / numSegments = 0. Any narrower frame gives a
    // negative width.
    return (juce::jmax (0.0f, frame.getWidth() - 8.0f) - 46.0f) / (float) InputMeter::numSegments;
}

/** The pixels segment i may touch, lit or not, its glow included. Segments of
    negative width are drawn as shapes turned inside out, whose glow's corners spike
    up and down a little: one row while slightly turned, two beyond. */
juce::Rectangle<int> segmentFootprint (juce::Rectangle<float> frame, int i) noexcept
{
    const auto s = segmentWidth (frame);
    // This x formula must match paintSegments', or repaints miss pixels.
    const auto x = 16.0f + (float) i * (s + 2.0f);
    const auto rise = s < 0.0f ? (s > -0.5f ? 1.0f : 2.0f) : 0.0f;
    // A negative width reaches left of x. The glow stroke is drawn from x - 1 with thickness 2, so
    // it touches x - 2.
    const auto left = x - 2.0f + juce::jmin (0.0f, s);
    const auto right = x + juce::jmax (0.0f, s) + 2.0f;
    return juce::Rectangle<float>::leftTopRightBottom (left, frame.getY() + 2.0f - rise, right, frame.getBottom() - 2.0f + rise)
        .getSmallestIntegerContainer()
        .expanded (1, 0);
}

juce::Colour alpha (juce::Colour c, int a)
{
    // a is a byte from 0 (clear) to 255 (opaque).
    return c.withAlpha ((juce::uint8) a);
}

void fillEdgeHighlight (juce::Graphics& g, float y, float w, float t, juce::Colour c)
{
    // Transparent at both ends and c in the middle: the highlight fades toward the left and right
    // sides.
    juce::ColourGradient gradient (juce::Colours::transparentBlack, 0.0f, y + t / 2.0f, juce::Colours::transparentBlack, w, y + t / 2.0f, false);
    gradient.addColour (0.5, c);
    g.setGradientFill (gradient);
    g.fillRect (0.0f, y, w, t);
}
} // namespace

ChannelStrip::ChannelStrip (int channelIndexToShow, const juce::String& name)
    : InputMeter (channelIndexToShow, name)
{
}

//==============================================================================
void ChannelStrip::resized()
{
    // The glow image and the segment pictures are both sized to the strip.
    glowNeedsUpdate = true;
    pictures.clear();
}

//==============================================================================
juce::Rectangle<float> ChannelStrip::getLabelArea (float w, float h) noexcept
{
    // A 12-pixel margin on each side, clamped at zero for tiny strips.
    const auto iw = juce::jmax (0.0f, w - 24.0f);
    const auto ih = juce::jmax (0.0f, h - 24.0f);
    return { 12.0f, 12.0f, iw, juce::jmin (ih, 24.0f) };
}

juce::Rectangle<float> ChannelStrip::getMeterFrame (float w, float h) noexcept
{
    const auto iw = juce::jmax (0.0f, w - 24.0f);
    const auto ih = juce::jmax (0.0f, h - 24.0f);
    const auto th = juce::jmin (ih, 24.0f);
    // The meter gets what is left under the label, at most 32 tall, and sits on the bottom margin.
    // Example: 200x120 gives iw 176, ih 96, th 24, mh 32, and a frame from y 76 to 108.
    const auto mh = juce::jmin (ih - th, 32.0f);
    return { 12.0f, 12.0f + ih - mh, iw, mh };
}

juce::Rectangle<int> ChannelStrip::getSegmentArea (int w, int h) noexcept
{
    const auto frame = getMeterFrame ((float) w, (float) h);
    // When s <= -2 each step s + 2 is zero or less, so every segment starts at or left of the one
    // before.
    const auto s = segmentWidth (frame);

    // Segments folded onto each other: the meter is painted whole, as it comes.
    if (s <= -2.0f || frame.getHeight() < 9.0f)
        return {};

    // Where the frame's fill covers every pixel, clear of its rounded corners; turned
    // segments' glows spike a row further, which the fill also covers.
    return frame.reduced (3.0f, s < 0.0f ? 1.0f : 2.0f).getSmallestIntegerContainer();
}

juce::Rectangle<int> ChannelStrip::getChangedArea (const Shown& before, const Shown& after) const
{
    // The frames differ only if the count of lit segments differs.
    const auto from = litSegmentsAt (before.position);
    const auto to = litSegmentsAt (after.position);

    if (from == to)
        return {};

    // Without a segment area the meter is painted whole, so the whole strip is marked.
    if (getSegmentArea (getWidth(), getHeight()).isEmpty())
        return getLocalBounds();

    const auto frame = getMeterFrame ((float) getWidth(), (float) getHeight());
    // Segments min(from, to) to max(from, to) - 1 change. Example: from 5 to 8 changes 5, 6 and 7,
    // so the union of footprints 5 and 7 is returned.
    return segmentFootprint (frame, juce::jmin (from, to)).getUnion (segmentFootprint (frame, juce::jmax (from, to) - 1));
}

juce::Rectangle<float> ChannelStrip::getClipMarkArea (float w, float h) noexcept
{
    // At most 30 wide, 10 pixels from the right edge and 4 from the top.
    const auto mw = juce::jmin (30.0f, juce::jmax (0.0f, w - 24.0f));
    return { w - 10.0f - mw, 4.0f, mw, juce::jmin (12.0f, juce::jmax (0.0f, h - 8.0f)) };
}

void ChannelStrip::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto segments = getSegmentArea (getWidth(), getHeight());
    // A tick repaints segments only, over the frame's opaque fill.
    const auto onlySegments = ! segments.isEmpty() && segments.contains (g.getClipBounds());

    // displayLevel and the position mapping belong to InputMeter. lit is the number of segments to
    // light.
    const auto lit = litSegmentsAt (levelToPosition (displayLevel));

    // The cached picture path is taken only for a segment-only repaint that SegmentPictures::fits
    // accepts.
    if (onlySegments && SegmentPictures::fits (g))
    {
        // Captures small enough for the function's own storage: no allocation per tick.
        const auto& picture = pictures.get (segments, lit, [this, lit] (juce::Graphics& pg)
                                            { paintSegmentArea (pg, (float) getWidth(), (float) getHeight(), lit); });
        // The picture covers exactly the segment area, so it is drawn at that area's origin.
        g.drawImageAt (picture, segments.getX(), segments.getY());
    }
    else
    {
        // A segment-only repaint that misses the picture path still skips the background and
        // label. The opaque frame fill paints over the old segments.
        if (! onlySegments)
        {
            paintBackground (g, w, h);
            paintLabel (g, w, h);
        }

        paintMeterFrame (g, w, h);
        paintSegments (g, w, h, lit);

        // The focus ring is drawn only on a full paint, because it lies outside the segments.
        if (isSelected)
            paintSelectionGlow (g, w, h, ! onlySegments);
    }

    // Drawn last so it lies on top, on ticks as well as full paints.
    if (clipped)
        paintClipMark (g, w, h);
}

void ChannelStrip::paintSegmentArea (juce::Graphics& g, float w, float h, int litCount)
{
    // Order matters: the frame fill goes under the segments and the glow over them, as in the full
    // paint.
    paintMeterFrame (g, w, h);
    paintSegments (g, w, h, litCount);

    if (isSelected)
        paintSelectionGlow (g, w, h, false);
}

void ChannelStrip::paintClipMark (juce::Graphics& g, float w, float h) const
{
    const auto mark = getClipMarkArea (w, h);
    g.setColour (ColorScheme::Error);
    g.fillRoundedRectangle (mark, 3.0f);
    g.setColour (juce::Colours::white);
    g.setFont (Typography::Internal::getCachedFont (Typography::Style::Body, Typography::Weight::Regular, 9.0f));
    g.drawText ("CLIP", mark, juce::Justification::centred, false);
}

void ChannelStrip::paintBackground (juce::Graphics& g, float w, float h) const
{
    using namespace ColorScheme;

    juce::ColourGradient gradient;
    gradient.point1 = { 0.0f, 0.0f };
    gradient.point2 = { w, h };
    gradient.isRadial = false;

    // A selected strip uses lighter, more opaque gradient stops.
    if (isSelected)
    {
        gradient.addColour (0.0, alpha (BackgroundLight, 0xF2));
        gradient.addColour (0.5, alpha (BackgroundMedium, 0xE6));
        gradient.addColour (1.0, alpha (BackgroundElevated, 0xF2));
    }
    else
    {
        gradient.addColour (0.0, alpha (BackgroundMedium, 0xCC));
        gradient.addColour (0.5, alpha (BackgroundElevated, 0xD9));
        gradient.addColour (1.0, alpha (BackgroundDark, 0xE6));
    }

    g.setGradientFill (gradient);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);

    // The border colour is chosen in this order: selected, then hovered, then normal.
    g.setColour (isSelected ? BorderFocus : (isHovered ? BorderHover : BorderNormal));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 10.0f, 1.0f);

    // The highlight is 1 pixel thick, or h when the strip is shorter.
    const auto t = juce::jmin (h, 1.0f);
    const auto edge = isSelected ? Primary : alpha (BackgroundLight, 0x80);
    fillEdgeHighlight (g, 0.0f, w, t, edge);
    fillEdgeHighlight (g, h - t, w, t, edge);
}

void ChannelStrip::paintLabel (juce::Graphics& g, float w, float h) const
{
    // Skipped when the repaint does not reach the label.
    if (! g.clipRegionIntersects (getLabelArea (w, h).getSmallestIntegerContainer()))
        return;

    // The number is 1-based: channel 0 named "Vox" shows "1 - Vox".
    auto text = juce::String (channelIndex + 1);

    if (channelName.isNotEmpty())
        text << " - " << channelName;

    g.setColour (isSelected ? ColorScheme::Primary200 : ColorScheme::TextPrimary);
    g.setFont (Typography::Internal::getCachedFont (Typography::Style::Body,
                                                    Typography::Weight::Regular,
                                                    juce::jmin (0.12f * h, 14.0f)));
    g.drawText (text, getLabelArea (w, h), juce::Justification::centred, true);
}

void ChannelStrip::paintMeterFrame (juce::Graphics& g, float w, float h) const
{
    using namespace ColorScheme;

    const auto frame = getMeterFrame (w, h);
    g.setColour (MeterBackground);
    g.fillRoundedRectangle (frame, 6.0f);
    g.setColour (isSelected ? BorderFocus : BorderNormal);
    g.drawRoundedRectangle (frame, 6.0f, 1.0f);
}

void ChannelStrip::paintSegments (juce::Graphics& g, float w, float h, int litCount) const
{
    using namespace ColorScheme;

    const auto frame = getMeterFrame (w, h);
    // Each segment is inset 4 pixels from the frame's top and bottom.
    const auto sh = juce::jmax (0.0f, frame.getHeight() - 8.0f);
    const auto s = segmentWidth (frame);

    for (int i = 0; i < numSegments; ++i)
    {
        // The footprint includes the glow, so skipping it never drops visible pixels.
        const auto footprint = segmentFootprint (frame, i);

        if (! g.clipRegionIntersects (footprint))
            continue;

        const auto x = 16.0f + (float) i * (s + 2.0f);

        const auto colour = segmentColour (i);

        if (i < litCount)
        {
            g.setColour (colour);
            // A lit segment gets its colour plus a translucent outline one pixel outside it.
            g.fillRoundedRectangle (x, frame.getY() + 4.0f, s, sh, 2.0f);
            g.setColour (alpha (colour, 0x66));
            g.drawRoundedRectangle (x - 1.0f, frame.getY() + 3.0f, juce::jmax (0.0f, s + 2.0f), juce::jmax (0.0f, sh + 2.0f), 3.0f, 2.0f);
        }
        else
        {
            // An unlit segment shows only a faint fill.
            g.setColour (alpha (MeterSegmentOff, 0x4C));
            g.fillRoundedRectangle (x, frame.getY() + 4.0f, s, sh, 2.0f);
        }
    }
}

void ChannelStrip::paintSelectionGlow (juce::Graphics& g, float w, float h, bool withRing)
{
    // The glow is rendered lazily. A zero-sized strip is skipped, since no image of that size can
    // be made.
    if (glowNeedsUpdate && getWidth() > 0 && getHeight() > 0)
        renderGlowImage();

    // The image stays invalid until the first render.
    if (glowImage.isValid())
        g.drawImageAt (glowImage, 0, 0);

    if (! withRing)
        return;

    g.setColour (ColorScheme::FocusRing);
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 10.0f, 1.5f);
}

void ChannelStrip::renderGlowImage()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // A cleared ARGB image, so everything outside the four bands stays transparent.
    glowImage = juce::Image (juce::Image::ARGB, w, h, true);

    juce::Graphics g (glowImage);
    const auto edge = alpha (ColorScheme::Primary, 0x40);
    // The inner size, inset 1 pixel on each side.
    const auto w2 = (float) juce::jmax (0, w - 2);
    const auto h2 = (float) juce::jmax (0, h - 2);

    const auto fill = [&] (juce::Rectangle<float> area, juce::Point<float> from, juce::Point<float> to)
    {
        g.setGradientFill (juce::ColourGradient (edge, from, juce::Colours::transparentBlack, to, false));
        g.fillRect (area);
    };

    // Four 20-pixel bands, top, bottom, left and right, each fading from edge to transparent
    // toward the middle. They overlap at the corners.
    fill ({ 1.0f, 1.0f, w2, 20.0f }, { 1.0f, 1.0f }, { 1.0f, 21.0f });
    fill ({ 1.0f, h2 - 19.0f, w2, 20.0f }, { 1.0f, h2 + 1.0f }, { 1.0f, h2 - 19.0f });
    fill ({ 1.0f, 1.0f, 20.0f, h2 }, { 1.0f, 1.0f }, { 21.0f, 1.0f });
    fill ({ w2 - 19.0f, 1.0f, 20.0f, h2 }, { w2 + 1.0f, 1.0f }, { w2 - 19.0f, 1.0f });

    glowNeedsUpdate = false;
}
