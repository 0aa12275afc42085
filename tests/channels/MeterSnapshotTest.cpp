// Each meter kind painted at a few levels and compared with the pictures kept in
// channels/snapshots, which were rendered by the plain path-drawing meters.
// Set CORVANE_WRITE_METER_SNAPSHOTS to a folder to write the pictures there instead.

#include "channels/ChannelStrip.h"
#include "channels/CompactMeter.h"
#include "channels/IntegratedOutputMeter.h"
#include "channels/MiniMeter.h"
#include "look/ColorScheme.h"
#include "support/CaseName.h"
#include "support/ComponentProbe.h"
#include "support/PinnedFonts.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Selects which meter class makeMeter builds; the two selected kinds differ from their plain ones
// only in the setSelected(true) call.
enum class Kind
{
    strip,
    selectedStrip,
    output,
    mini,
    compact,
    selectedCompact
};

// One row of the snapshot table. Its name is both what PrintTo shows for the parameter and the
// base of the .png file name in snapshotFile, so renaming a case means renaming its picture too.
struct SnapshotCase
{
    const char* name;
    Kind kind;
    // Logical size in component pixels; the rendered image is this times scale, rounded.
    int width, height;
    float scale;
    float level;
    int ticksAfter; // silent ticks after the level: the decay and the peak's fade

    friend void PrintTo (const SnapshotCase& c, std::ostream* os) { *os << c.name; }
};

// Builds the meter for a case: bounds first, then one raise of the level word, then the first
// advance. Each of the ticksAfter further advances comes with no new level, so a case with
// ticksAfter 0 is painted after exactly one advance.
std::unique_ptr<AudioMeterBase> makeMeter (const SnapshotCase& c)
{
    std::unique_ptr<AudioMeterBase> meter;

    // Every kind not named in these branches (strip and selectedStrip) falls through to the
    // ChannelStrip branch at the end.
    if (c.kind == Kind::output)
        meter = std::make_unique<IntegratedOutputMeter>();
    else if (c.kind == Kind::mini)
        meter = std::make_unique<MiniMeter>();
    else if (c.kind == Kind::compact || c.kind == Kind::selectedCompact)
    {
        // Number and label are fixed, so every picture of this kind shows the same text.
        auto compact = std::make_unique<CompactMeter> (36, "Overheads");
        compact->setSelected (c.kind == Kind::selectedCompact);
        meter = std::move (compact);
    }
    else
    {
        auto strip = std::make_unique<ChannelStrip> (6, "Overheads");
        strip->setSelected (c.kind == Kind::selectedStrip);
        meter = std::move (strip);
    }

    meter->setBounds (0, 0, c.width, c.height);
    meter->getLevelWord().raise (c.level);
    meter->advance();

    for (int tick = 0; tick < c.ticksAfter; ++tick)
        meter->advance();

    return meter;
}

/** Paints the meter over the window's background at a display scale. */
juce::Image render (juce::Component& meter, float scale)
{
    // The image is sized in device pixels. For example, a 180 x 120 strip at scale 1.5 gives 270 x
    // 180, and at 2.0 gives 360 x 240. The last argument clears it before the fill.
    juce::Image image (juce::Image::ARGB,
                       juce::roundToInt ((float) meter.getWidth() * scale),
                       juce::roundToInt ((float) meter.getHeight() * scale),
                       true);
    juce::Graphics g (image);
    // The background goes down before the transform and before the meter, so any part the meter
    // leaves unpainted shows the window's dark colour.
    g.fillAll (ColorScheme::BackgroundDark);
    // Scaling the context rather than the component lets the meter paint at its logical size while
    // its detail is rasterised at device resolution.
    g.addTransform (juce::AffineTransform::scale (scale));
    // With false as the second argument, the component's own alpha still applies.
    meter.paintEntireComponent (g, false);
    return image;
}

// Pictures live in the folder the build passes as CORVANE_TEST_SNAPSHOT_DIR, one PNG per case
// name.
juce::File snapshotFile (const char* name)
{
    return juce::File (CORVANE_TEST_SNAPSHOT_DIR).getChildFile (juce::String (name) + ".png");
}

class MeterSnapshot : public ::testing::TestWithParam<SnapshotCase>
{
protected:
    // The labels are drawn with a font file the test names, not whatever is installed.
    PinnedFonts fonts;
};

// Renders the case, then either writes it to the folder named in the environment or compares every
// pixel exactly with the stored picture.
TEST_P (MeterSnapshot, LooksAsItAlwaysDid)
{
    // Without the pinned font, labels would come from whatever font the system offers and would
    // not match the stored pictures.
    ASSERT_TRUE (fonts.isPinned());
    const auto& c = GetParam();
    auto meter = makeMeter (c);
    const auto image = render (*meter, c.scale);

    // Writing mode deletes any old file first, since a FileOutputStream on an existing file
    // appends to it. The case is then skipped rather than passed, so a writing run never counts as
    // a check.
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("CORVANE_WRITE_METER_SNAPSHOTS", {}); folder.isNotEmpty())
    {
        juce::File out = juce::File (folder).getChildFile (juce::String (c.name) + ".png");
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        GTEST_SKIP() << "written to " << out.getFullPathName();
    }

    // A missing or unreadable picture yields an invalid image, and the failure message prints the
    // path that was looked for.
    const auto expected = juce::ImageFileFormat::loadFrom (snapshotFile (c.name));
    ASSERT_TRUE (expected.isValid()) << snapshotFile (c.name).getFullPathName();
    // Sizes are asserted before the loop so it never reads past either image.
    ASSERT_EQ (expected.getWidth(), image.getWidth());
    ASSERT_EQ (expected.getHeight(), image.getHeight());

    // Distance must be 0: any changed pixel fails, and ASSERT stops at the first one, naming its
    // coordinates.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_LE (ComponentProbe::distance (image.getPixelAt (x, y), expected.getPixelAt (x, y)), 0)
                << "pixel " << x << ", " << y;
}

// Levels are linear amplitudes. 0.1 is the -20 dB the names refer to, and 0.5 is about -6 dB
// (20·log10 0.5 ≈ -6.02).
INSTANTIATE_TEST_SUITE_P (
    Meters,
    MeterSnapshot,
    ::testing::Values (SnapshotCase { "StripSilent", Kind::strip, 200, 150, 1.0f, 0.0f, 0 },
                       SnapshotCase { "StripMinusTwentyDecibels", Kind::strip, 200, 150, 1.0f, 0.1f, 0 },
                       SnapshotCase { "StripMinusSixDecibels", Kind::strip, 200, 150, 1.0f, 0.5f, 0 },
                       SnapshotCase { "StripFullScale", Kind::strip, 200, 150, 1.0f, 1.0f, 0 },
                       SnapshotCase { "StripDecaying", Kind::strip, 200, 150, 1.0f, 1.0f, 17 },
                       SnapshotCase { "StripSelected", Kind::selectedStrip, 200, 150, 1.0f, 0.5f, 0 },
                       SnapshotCase { "StripSelectedFullScale", Kind::selectedStrip, 200, 150, 1.0f, 1.0f, 0 },
                       SnapshotCase { "StripSmall", Kind::strip, 131, 97, 1.0f, 0.3f, 0 },
                       SnapshotCase { "StripOfAWindowOfEight", Kind::strip, 161, 161, 1.0f, 0.25f, 0 },
                       SnapshotCase { "StripOfAWindowOfThirtyTwo", Kind::strip, 76, 76, 1.0f, 0.5f, 0 },
                       SnapshotCase { "SelectedStripOfAWindowOfThirtyTwo", Kind::selectedStrip, 76, 76, 1.0f, 1.0f, 0 },
                       SnapshotCase { "StripDoubleScale", Kind::selectedStrip, 180, 120, 2.0f, 0.2f, 0 },
                       SnapshotCase { "StripFractionalScale", Kind::strip, 180, 120, 1.5f, 0.7f, 0 },
                       SnapshotCase { "OutputSilent", Kind::output, 150, 216, 1.0f, 0.0f, 0 },
                       SnapshotCase { "OutputMinusTwentyDecibels", Kind::output, 150, 216, 1.0f, 0.1f, 0 },
                       SnapshotCase { "OutputHeldPeak", Kind::output, 150, 216, 1.0f, 0.9f, 40 },
                       SnapshotCase { "OutputFadingPeak", Kind::output, 150, 216, 1.0f, 1.0f, 105 },
                       SnapshotCase { "OutputDoubleScale", Kind::output, 150, 216, 2.0f, 0.5f, 0 },
                       SnapshotCase { "MiniHalfWay", Kind::mini, 40, 6, 1.0f, 0.0316228f, 0 },
                       SnapshotCase { "MiniNearFullScale", Kind::mini, 120, 8, 1.0f, 0.8f, 0 },
                       SnapshotCase { "MiniDoubleScale", Kind::mini, 40, 6, 2.0f, 0.5f, 0 }),
    CaseName {});
//==============================================================================
/** A meter painted once whole, then on every tick only where the tick asked, as
    the window does: the parent's background first, then the meter, whose selection
    changes half-way. Shapes cut by
    the repainted area's edge are rasterised a little differently, which moves
    their blended pixels by up to a few levels; a stale area would be far off. */
struct IncrementalCase
{
    // Same meaning as in SnapshotCase; there is no level or tick count because the test drives the
    // level itself.
    const char* name;
    Kind kind;
    int width, height;
    float scale;

    friend void PrintTo (const IncrementalCase& c, std::ostream* os) { *os << c.name; }
};

class MeterRepaintArea : public ::testing::TestWithParam<IncrementalCase>
{
protected:
    PinnedFonts fonts;
};

// Keeps one picture updated only inside the areas tick() reports, and after each repaint compares
// it with a fresh full render of the same state, allowing the small difference described above.
TEST_P (MeterRepaintArea, PaintingOnlyWhatTicksAskForGivesTheFullPicture)
{
    const auto& c = GetParam();
    // Starts silent: makeMeter's single advance runs at level 0 with no further ticks.
    auto meter = makeMeter ({ c.name, c.kind, c.width, c.height, c.scale, 0.0f, 0 });
    auto image = render (*meter, c.scale);
    // A fixed seed gives the same level sequence on every run, so a failure reproduces.
    juce::Random random (7);
    int repaints = 0;

    // Rises, falls, the held peak's fade and silence.
    for (int tick = 0; tick < 260; ++tick)
    {
        // Levels are raised on the first four of every nine ticks before tick 120, for example
        // ticks 0-3, 9-12 and 18-21. After that nothing is raised, and the rest of the 260 ticks
        // cover decay, the peak's fade and silence.
        if (tick < 120 && tick % 9 < 4)
            meter->getLevelWord().raise (random.nextFloat());

        // A click changes the look in the middle: the window repaints the whole meter.
        if (auto* input = dynamic_cast<InputMeter*> (meter.get()); input != nullptr && tick == 60)
        {
            // The selection flips only at tick 60, and only for meters that are an InputMeter. The
            // whole image is then rendered again, as the window would, so the tick areas only have
            // to cover what ticks change.
            input->setSelected (! input->getSelected());
            image = render (*meter, c.scale);
        }

        // The returned area is all the loop uses to know what changed; an empty area means nothing
        // is repainted this tick.
        const auto area = meter->tick();

        if (area.isEmpty())
            continue;

        ++repaints;
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        // The clip is set after the scale, so the area is in the meter's logical pixels.
        // Everything outside it keeps the previous frame's content.
        g.reduceClipRegion (area);
        // The background is refilled under the area first, as the parent would, so translucent
        // parts of the meter do not blend over the old frame.
        g.fillAll (ColorScheme::BackgroundDark);
        meter->paintEntireComponent (g, false);

        // A full render of the current state is the reference for this tick.
        const auto whole = render (*meter, c.scale);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_LE (ComponentProbe::distance (image.getPixelAt (x, y), whole.getPixelAt (x, y)), 4)
                    << "tick " << tick << ", pixel " << x << ", " << y << ", repainted " << area.toString() << ", " << image.getPixelAt (x, y).toString() << " for " << whole.getPixelAt (x, y).toString();
    }

    // Guards against a meter whose tick never reports an area; with no repaints, the comparisons
    // would pass without checking anything.
    EXPECT_GT (repaints, 20);
}

INSTANTIATE_TEST_SUITE_P (Meters,
                          MeterRepaintArea,
                          ::testing::Values (IncrementalCase { "Strip", Kind::strip, 200, 150, 1.0f },
                                             IncrementalCase { "StripOfAWindowOfEight", Kind::strip, 161, 161, 1.0f },
                                             IncrementalCase { "SelectedStripOfAWindowOfThirtyTwo", Kind::selectedStrip, 76, 76, 1.0f },
                                             IncrementalCase { "NarrowStripWhoseSegmentsRunTogether", Kind::strip, 40, 76, 1.0f },
                                             IncrementalCase { "NarrowSelectedStrip", Kind::selectedStrip, 62, 90, 1.0f },
                                             IncrementalCase { "StripWhoseSegmentGlowsSpikeARow", Kind::strip, 70, 76, 1.0f },
                                             IncrementalCase { "StripDoubleScale", Kind::strip, 131, 97, 2.0f },
                                             IncrementalCase { "Output", Kind::output, 150, 216, 1.0f },
                                             IncrementalCase { "Mini", Kind::mini, 40, 6, 1.0f },
                                             IncrementalCase { "MiniDoubleScale", Kind::mini, 120, 8, 2.0f },
                                             IncrementalCase { "Compact", Kind::compact, 20, 161, 1.0f },
                                             IncrementalCase { "SelectedCompactDoubleScale", Kind::selectedCompact, 18, 60, 2.0f }),
                          CaseName {});
} // namespace
