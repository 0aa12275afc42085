/*
 * Tests a single channel strip. Static helpers give its label, meter and clip mark areas. Mouse,
 * accessibility and clip mark input report the strip's channel index through onClick or
 * onClipMarkClicked, and the strip tracks hover. It paints meter segments, a selection glow and
 * the label into snapshots. The drawing tests raise the level word, call advance() and only then
 * take a snapshot. The glow test uses the glow image's pixel pointer to show that the image is
 * kept across paints and rebuilt when the width changes.
 */
#include "channels/ChannelStrip.h"
#include "look/ColorScheme.h"
#include "support/ComponentProbe.h"

#include <gtest/gtest.h>

namespace
{
TEST (ChannelStripGeometry, AStripOfTwoHundredByOneFiftyPlacesLabelAndMeter)
{
    // A 12-pixel margin: 200 - 24 = 176 wide. The label is 24 high at y 12, and the meter frame is
    // 32 high and ends at 138 = 150 - 12.
    EXPECT_EQ (ChannelStrip::getLabelArea (200.0f, 150.0f), juce::Rectangle<float> (12.0f, 12.0f, 176.0f, 24.0f));
    EXPECT_EQ (ChannelStrip::getMeterFrame (200.0f, 150.0f), juce::Rectangle<float> (12.0f, 106.0f, 176.0f, 32.0f));
}

TEST (ChannelStripGeometry, ATinyStripCollapsesWithoutNegativeSizes)
{
    // Width 20 - 24 clamps to 0. The label height is 30 - 12 - 12 = 6. The meter frame starts
    // right under it at y 18 and has no height left.
    EXPECT_EQ (ChannelStrip::getLabelArea (20.0f, 30.0f), juce::Rectangle<float> (12.0f, 12.0f, 0.0f, 6.0f));
    EXPECT_EQ (ChannelStrip::getMeterFrame (20.0f, 30.0f), juce::Rectangle<float> (12.0f, 18.0f, 0.0f, 0.0f));
}

TEST (ChannelStripInput, PressesAndTheAccessibilityPressReportTheChannel)
{
    ChannelStrip strip (5, "Bass");
    std::vector<int> clicks;
    strip.onClick = [&] (int index)
    { clicks.push_back (index); };

    // A plain press and the accessibility press action each report channel 5 once, so the list
    // ends as {5, 5}.
    strip.mouseDown (ComponentProbe::mouseAt (strip, 3, 3));
    auto handler = strip.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));

    EXPECT_EQ (clicks, std::vector<int> ({ 5, 5 }));
}

TEST (ChannelStripInput, HoverFollowsTheMouse)
{
    ChannelStrip strip (0, {});
    strip.mouseEnter (ComponentProbe::mouseAt (strip, 1, 1));
    EXPECT_TRUE (strip.getHovered());
    strip.mouseExit (ComponentProbe::mouseAt (strip, 1, 1));
    EXPECT_FALSE (strip.getHovered());
}

//==============================================================================
struct StripDrawing
{
    // The 200 x 150 size matches the geometry that segmentCentre and the label area tests assume.
    StripDrawing() { strip.setBounds (0, 0, 200, 150); }

    /** Segment i of 24 in the 200 x 150 strip's meter: 4.75 wide, from x = 16 with gaps of 2. */
    static juce::Point<int> segmentCentre (int i) { return { 16 + (int) ((float) i * 6.75f + 2.0f), 122 }; }

    ChannelStrip strip { 2, "Keys" };
};

TEST (ChannelStripDrawing, LitSegmentsTakeTheirZoneColoursUpToTheLevel)
{
    StripDrawing d;
    d.strip.getLevelWord().raise (0.1f); // -20 dB: segments up to 2/3 of the way
    d.strip.advance();
    const auto image = ComponentProbe::snapshot (d.strip, ColorScheme::BackgroundDark);

    // Segment centres are 16 + int(i * 6.75 + 2): segment 0 at x 18, segment 14 at x 112, segment
    // 20 at x 153. Row 122 lies inside the meter frame, which runs from 106 to 138. At -20 dB the
    // first two are lit in the low colour and segment 20 is far from the high colour.
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (d.segmentCentre (0).x, 122), ColorScheme::MeterLow), 3);
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (d.segmentCentre (14).x, 122), ColorScheme::MeterLow), 3);
    EXPECT_GT (ComponentProbe::distance (image.getPixelAt (d.segmentCentre (20).x, 122), ColorScheme::MeterHigh), 60);

    // At full scale, segment 17 sits in the mid zone and segment 23 in the high zone.
    d.strip.getLevelWord().raise (1.0f);
    d.strip.advance();
    const auto full = ComponentProbe::snapshot (d.strip, ColorScheme::BackgroundDark);
    EXPECT_LE (ComponentProbe::distance (full.getPixelAt (d.segmentCentre (17).x, 122), ColorScheme::MeterMid), 3);
    EXPECT_LE (ComponentProbe::distance (full.getPixelAt (d.segmentCentre (23).x, 122), ColorScheme::MeterHigh), 3);
}

TEST (ChannelStripDrawing, TheSelectionGlowIsDrawnOnlyWhenSelectedAndCachedBetweenPaints)
{
    StripDrawing d;
    const auto unselected = ComponentProbe::snapshot (d.strip, ColorScheme::BackgroundDark);
    // No glow image is made while the strip is unselected.
    EXPECT_FALSE (d.strip.getGlowImage().isValid());

    d.strip.setSelected (true);
    const auto selected = ComponentProbe::snapshot (d.strip, ColorScheme::BackgroundDark);
    ASSERT_TRUE (d.strip.getGlowImage().isValid());
    // The raw pixel pointer serves as the identity of the cached glow image.
    const auto* cached = d.strip.getGlowImage().getPixelData();

    // The glow brightens the inner edge towards the palette's primary colour.
    EXPECT_GT (selected.getPixelAt (100, 4).getGreen(), unselected.getPixelAt (100, 4).getGreen() + 10);
    EXPECT_LE (ComponentProbe::distance (selected.getPixelAt (1, 75), ColorScheme::FocusRing), 90);

    ComponentProbe::snapshot (d.strip, ColorScheme::BackgroundDark);
    // Repainting at the same size reuses the same glow buffer.
    EXPECT_EQ (d.strip.getGlowImage().getPixelData(), cached);

    // A width change forces a new glow image, 180 wide to match.
    d.strip.setSize (180, 150);
    ComponentProbe::snapshot (d.strip, ColorScheme::BackgroundDark);
    EXPECT_NE (d.strip.getGlowImage().getPixelData(), cached);
    EXPECT_EQ (d.strip.getGlowImage().getWidth(), 180);
}

TEST (ChannelStripDrawing, TheLabelIsDrawnInTheSelectionColour)
{
    StripDrawing d;
    d.strip.setSelected (true);
    const auto image = ComponentProbe::snapshot (d.strip, ColorScheme::BackgroundDark);

    // The same label rectangle that getLabelArea(200, 150) returns. When selected, its text is
    // near Primary200, and no pixel is near the normal text colour.
    EXPECT_TRUE (ComponentProbe::anyPixelNear (image, { 12, 12, 176, 24 }, ColorScheme::Primary200, 40));
    EXPECT_FALSE (ComponentProbe::anyPixelNear (image, { 12, 12, 176, 24 }, ColorScheme::TextPrimary, 10));
}
} // namespace

namespace
{
TEST (ChannelStripClip, TheRedMarkShowsWhileLatchedAndAClickOnItResetsInsteadOfSelecting)
{
    ChannelStrip strip (3, "Kick");
    strip.setBounds (0, 0, 200, 150);
    // Rounded to whole pixels so its centre can be used as a press position and its rectangle for
    // pixel searches.
    const auto mark = ChannelStrip::getClipMarkArea (200.0f, 150.0f).toNearestInt();
    std::vector<int> clicks, resets;
    strip.onClick = [&] (int index)
    { clicks.push_back (index); };
    strip.onClipMarkClicked = [&] (int index)
    { resets.push_back (index); };

    // No clip is latched yet, so the mark area holds no error-coloured pixel.
    EXPECT_FALSE (ComponentProbe::anyPixelNear (ComponentProbe::snapshot (strip, juce::Colours::black), mark, ColorScheme::Error, 8));
    // Without a mark the same spot selects as anywhere else.
    strip.mouseDown (ComponentProbe::mouseAt (strip, mark.getCentreX(), mark.getCentreY()));

    strip.setClipped (true);
    EXPECT_TRUE (ComponentProbe::anyPixelNear (ComponentProbe::snapshot (strip, juce::Colours::black), mark, ColorScheme::Error, 8));
    // While latched, a press on the mark resets the clip and reports channel 3 through
    // onClipMarkClicked. The press on the meter body after it still selects.
    strip.mouseDown (ComponentProbe::mouseAt (strip, mark.getCentreX(), mark.getCentreY()));
    strip.mouseDown (ComponentProbe::mouseAt (strip, 100, 120));

    // One click came from the mark press before the latch and one from the body press, so the list
    // is {3, 3}.
    EXPECT_EQ (clicks, std::vector<int> ({ 3, 3 }));
    EXPECT_EQ (resets, std::vector<int> ({ 3 }));
}
} // namespace
