/*
 * Tests an output meter built from a gain fader column, a segmented level meter and a dB scale, as
 * well as a small horizontal meter. Gain tests press and drag in the fader column and check the
 * gain in dB, its clamp to the range +12 to -60 and each onGainChanged report. setGainDb clamps
 * the same way but does not report. Area tests check how the bounds split into the three columns.
 * Drawing tests raise the level word, call advance(), take a snapshot and sample pixels at
 * computed positions.
 */
#include "channels/IntegratedOutputMeter.h"
#include "channels/MiniMeter.h"
#include "look/ColorScheme.h"
#include "support/CaseName.h"
#include "support/ComponentProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ComponentProbe::mouseAt;

/** Fader column (0, 8, 32, 192): one sixth of it is 32 pixels. */
struct GainFixture
{
    GainFixture()
    {
        // A height of 208 gives a fader column from y 8 that is 192 high. That spreads 72 dB over
        // 192 pixels, or 0.375 dB per pixel.
        meter.setBounds (0, 0, 150, 208);
        meter.onGainChanged = [this] (float dB)
        { reported.push_back (dB); };
    }

    IntegratedOutputMeter meter;
    std::vector<float> reported;
};

TEST (OutputMeterGain, ClicksMapTheFaderColumnFromPlusTwelveToMinusSixty)
{
    // The last row of the column is one pixel short of its bottom edge.
    const std::pair<int, float> clicks[] = { { 8, 12.0f }, { 199, -59.625f }, { 40, 0.0f }, { 104, -24.0f } };

    for (const auto& [y, expected] : clicks)
    {
        GainFixture f;
        f.meter.mouseDown (mouseAt (f.meter, 10, y));
        EXPECT_NEAR (f.meter.getGainDb(), expected, 1.0e-4f) << "y " << y;
        // Each press reports exactly once, and the reported value equals the stored gain.
        ASSERT_EQ (f.reported.size(), 1u);
        EXPECT_EQ (f.reported[0], f.meter.getGainDb());
    }
}

TEST (OutputMeterGain, DragsBeyondTheColumnAreClampedAndEndOnMouseUp)
{
    GainFixture f;
    f.meter.mouseDown (mouseAt (f.meter, 10, 100));
    EXPECT_TRUE (f.meter.isDraggingGain());

    // x is ignored once a drag has started. y -80 clamps to +12 and y 900 clamps to -60, so the
    // press and two drags make three reports.
    f.meter.mouseDrag (mouseAt (f.meter, 300, -80));
    EXPECT_EQ (f.meter.getGainDb(), 12.0f);
    f.meter.mouseDrag (mouseAt (f.meter, 10, 900));
    EXPECT_EQ (f.meter.getGainDb(), -60.0f);
    EXPECT_EQ (f.reported.size(), 3u);

    f.meter.mouseUp (mouseAt (f.meter, 10, 900));
    // After mouseUp, drags no longer move the gain or report.
    f.meter.mouseDrag (mouseAt (f.meter, 10, 8));
    EXPECT_EQ (f.meter.getGainDb(), -60.0f);
    EXPECT_EQ (f.reported.size(), 3u);
}

TEST (OutputMeterGain, PressesOutsideTheFaderColumnDoNothing)
{
    GainFixture f;
    // x 60 is outside the 32-wide fader column, so no drag starts and the later drag to the top
    // does nothing.
    f.meter.mouseDown (mouseAt (f.meter, 60, 100));
    f.meter.mouseDrag (mouseAt (f.meter, 10, 8));
    EXPECT_EQ (f.meter.getGainDb(), 0.0f);
    EXPECT_TRUE (f.reported.empty());
}

TEST (OutputMeterGain, SetGainDbClampsAndDoesNotCallTheHook)
{
    GainFixture f;
    f.meter.setGainDb (20.0f);
    EXPECT_EQ (f.meter.getGainDb(), 12.0f);
    f.meter.setGainDb (-75.0f);
    EXPECT_EQ (f.meter.getGainDb(), -60.0f);
    EXPECT_TRUE (f.reported.empty());
}

//==============================================================================
struct AreaCase
{
    const char* name;
    int width, height;
    juce::Rectangle<int> fader, meter, scale;

    friend void PrintTo (const AreaCase& c, std::ostream* os) { *os << c.name; }
};

class OutputMeterAreas : public ::testing::TestWithParam<AreaCase>
{
};

TEST_P (OutputMeterAreas, SplitIntoFaderSegmentAndScaleColumns)
{
    const auto& c = GetParam();
    IntegratedOutputMeter meter;
    meter.setBounds (0, 0, c.width, c.height);

    // All three columns start at y 8 and are 16 less than the height, clamped at zero: 216 gives
    // 200 and 10 gives 0. The fader takes 32 pixels, the meter 64 and the scale whatever width
    // remains.
    EXPECT_EQ (meter.getFaderArea(), c.fader);
    EXPECT_EQ (meter.getMeterArea(), c.meter);
    EXPECT_EQ (meter.getScaleArea(), c.scale);
}

INSTANTIATE_TEST_SUITE_P (Sizes,
                          OutputMeterAreas,
                          ::testing::Values (AreaCase { "Wide", 150, 216, { 0, 8, 32, 200 }, { 32, 8, 64, 200 }, { 96, 8, 54, 200 } },
                                             AreaCase { "NoRoomForTheScale", 80, 116, { 0, 8, 32, 100 }, { 32, 8, 48, 100 }, { 80, 8, 0, 100 } },
                                             AreaCase { "NarrowerThanTheFader", 20, 100, { 0, 8, 20, 84 }, { 20, 8, 0, 84 }, { 20, 8, 0, 84 } },
                                             AreaCase { "TooShort", 150, 10, { 0, 8, 32, 0 }, { 32, 8, 64, 0 }, { 96, 8, 54, 0 } }),
                          CaseName {});

//==============================================================================
/** Meter 150 x 216: segments in (32, 8, 64, 200), each 15.75 high with a 1-pixel gap. */
struct DrawingFixture
{
    DrawingFixture() { meter.setBounds (0, 0, 150, 216); }

    // Twelve segments with 11 one-pixel gaps in 200 pixels: each is (200 - 11) / 12 = 15.75 high,
    // with a step of 16.75. Segment 0 is at the top, sampled at y 15. Segment 11 is at the bottom,
    // sampled at y 199. x 64 is the middle of the meter column, which runs from 32 to 96.
    juce::Colour segmentCentre (const juce::Image& image, int k) const
    {
        const auto step = (200.0f - 11.0f) / 12.0f + 1.0f;
        return image.getPixelAt (64, 8 + (int) ((float) k * step + 7.0f));
    }

    IntegratedOutputMeter meter;
};

TEST (OutputMeterDrawing, LitSegmentsTakeTheirZoneColoursAndUnlitOnesAreDim)
{
    DrawingFixture f;
    f.meter.getLevelWord().raise (0.1f); // -20 dB: the lower two thirds are lit
    f.meter.advance();
    const auto image = ComponentProbe::snapshot (f.meter, juce::Colours::black);

    // At -20 dB the bottom segment and segment 5 are lit in the low colour. Segments 3 and 0 show
    // the off colour at half alpha over black.
    EXPECT_LE (ComponentProbe::distance (f.segmentCentre (image, 11), ColorScheme::MeterLow), 2);
    EXPECT_LE (ComponentProbe::distance (f.segmentCentre (image, 5), ColorScheme::MeterLow), 2); // threshold 7/12
    const auto dim = juce::Colours::black.overlaidWith (ColorScheme::MeterSegmentOff.withAlpha ((juce::uint8) 0x80));
    EXPECT_LE (ComponentProbe::distance (f.segmentCentre (image, 3), dim), 2); // threshold 9/12
    EXPECT_LE (ComponentProbe::distance (f.segmentCentre (image, 0), dim), 2);

    f.meter.getLevelWord().raise (1.0f);
    f.meter.advance();
    const auto full = ComponentProbe::snapshot (f.meter, juce::Colours::black);
    // At full scale the top segment uses the high colour and segment 3 the mid colour.
    EXPECT_LE (ComponentProbe::distance (f.segmentCentre (full, 0), ColorScheme::MeterHigh), 2);
    EXPECT_LE (ComponentProbe::distance (f.segmentCentre (full, 3), ColorScheme::MeterMid), 2);
}

TEST (OutputMeterDrawing, TheGainMarkerSitsAtTheGainAndLightsUpOnHover)
{
    DrawingFixture f;
    f.meter.setGainDb (0.0f); // y = 200 / 6 + 8
    const auto normal = ComponentProbe::snapshot (f.meter, juce::Colours::black);
    // The marker at y 41 is drawn in the primary colour inside the fader column. Row 60, away from
    // the marker, stays black.
    EXPECT_LE (ComponentProbe::distance (normal.getPixelAt (12, 41), ColorScheme::Primary), 2);
    EXPECT_EQ (normal.getPixelAt (12, 60), juce::Colours::black);

    f.meter.mouseEnter (mouseAt (f.meter, 10, 41));
    const auto hovered = ComponentProbe::snapshot (f.meter, juce::Colours::black);
    // Hovering switches the marker to a different exact colour.
    EXPECT_EQ (hovered.getPixelAt (12, 41).getARGB(), 0xFF41D7D7u);
}

TEST (OutputMeterDrawing, TheHeldPeakChevronAndTheScaleLabelsAreDrawn)
{
    // The scale runs from -60 dB at the bottom of the column (y 208) to 0 dB at its
    // top (y 8): the chevron points at the level the input peaked at.
    for (const auto input : { 0.1f, 0.5f })
    {
        DrawingFixture f;
        f.meter.getLevelWord().raise (input);
        f.meter.advance();
        const auto image = ComponentProbe::snapshot (f.meter, juce::Colours::black);

        // Traced: 0.1 is -20 dB, so the peak row is 8 + 200 * 20 / 60 = 74.67, rounded to 75. 0.5
        // is about -6.02 dB, which gives row 28. The chevron must appear in the 6-pixel column
        // starting at x 22 within one row of that, and not 10 to 30 rows above it.
        const auto inputDb = 20.0f * std::log10 (input);
        const auto peakY = juce::roundToInt (8.0f - 200.0f * inputDb / 60.0f);
        EXPECT_TRUE (ComponentProbe::anyPixelNear (image, { 22, peakY - 1, 6, 3 }, ColorScheme::TextPrimary, 60)) << input;
        EXPECT_FALSE (ComponentProbe::anyPixelNear (image, { 22, peakY - 30, 6, 20 }, ColorScheme::TextPrimary, 60)) << input;
    }

    DrawingFixture f;
    f.meter.getLevelWord().raise (0.5f);
    f.meter.advance();
    const auto image = ComponentProbe::snapshot (f.meter, juce::Colours::black);

    // "+12" in the high zone colour at the top of the scale, "-60" in the secondary text colour at the bottom.
    const auto high = juce::Colours::black.overlaidWith (ColorScheme::MeterHigh.withAlpha ((juce::uint8) 0xCC));
    // The scale column starts at x 96. The top label sits near y 2 to 14 and the bottom label near
    // y 202 to 214.
    EXPECT_TRUE (ComponentProbe::anyPixelNear (image, { 96, 2, 54, 12 }, high, 40));
    EXPECT_TRUE (ComponentProbe::anyPixelNear (image, { 96, 202, 54, 12 }, ColorScheme::TextSecondary, 40));
}

TEST (MiniMeterDrawing, TheBarGrowsFromTheLeftToTheLevel)
{
    MiniMeter meter;
    meter.setBounds (0, 0, 120, 8);
    // On a -60 to 0 dB span, -30 dB lands half way along the 120-pixel bar. x 30 is therefore lit
    // in the low colour and x 90 shows the background.
    meter.getLevelWord().raise (0.0316228f); // -30 dB: half way
    meter.advance();
    const auto image = ComponentProbe::snapshot (meter, juce::Colours::white);

    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (30, 4), ColorScheme::MeterLow), 2);
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (90, 4), ColorScheme::MeterBackground), 2);
}

TEST (MiniMeterDrawing, TheBarBlendsTowardsTheHighColourNearFullScale)
{
    using namespace ColorScheme;
    EXPECT_EQ (MiniMeter::colourForPosition (0.5f), MeterLow);
    EXPECT_EQ (MiniMeter::colourForPosition (0.83f), MeterMid);
    EXPECT_EQ (MiniMeter::colourForPosition (1.0f), MeterHigh);
    // At 0.745 the colour is exactly half way from low to mid. At 0.5 it is still pure low and at
    // 0.83 already pure mid.
    EXPECT_EQ (MiniMeter::colourForPosition (0.745f), MeterLow.interpolatedWith (MeterMid, 0.5f));
}
} // namespace
