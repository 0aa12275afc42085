// The meter bridge painted whole, at display scales 1 and 2, and compared with the
// pictures in channels/snapshots: sixteen inputs at levels from silence to full
// scale, one selected, one with its clip indicator latched, one renamed, three-digit
// numbers among them. The numbers are drawn with the font file PinnedFonts names.
// Set CORVANE_WRITE_METER_SNAPSHOTS to a folder to write the pictures there instead.

#include "channels/MeterBridge.h"
#include "look/ColorScheme.h"
#include "support/CaseName.h"
#include "support/ComponentProbe.h"
#include "support/PinnedFonts.h"

#include <gtest/gtest.h>

namespace
{
struct BridgeCase
{
    const char* name;
    float scale;

    friend void PrintTo (const BridgeCase& c, std::ostream* os) { *os << c.name; }
};

/** Sixteen meters of 20 x 120 in two rows, as the window lays out a bridge; the
    first is input 97, so that three-digit numbers are seen too. */
struct Bridge
{
    Bridge()
    {
        juce::StringArray names;

        for (int i = 0; i < 112; ++i)
            names.add ("Input " + juce::String (i + 1));

        bridge.showClip (100, true);
        bridge.showSelection (102);
        bridge.showChannels (names);
        bridge.showName (103, "Kick");
        bridge.setBounds (0, 0, 8 * 23 - 3, 2 * 128 - 8);

        for (int i = 0; i < bridge.getNumMeters(); ++i)
        {
            auto& meter = *bridge.getMeter (i);
            const auto shown = i - 96;
            meter.setBounds (shown < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (shown % 8 * 23, shown / 8 * 128, 20, 120));
            meter.setVisible (shown >= 0);
            meter.getLevelWord().raise (shown < 0 ? 0.0f : std::pow (10.0f, (-60.0f + 4.0f * (float) shown) / 20.0f));
            meter.advance();
        }
    }

    MeterBridge bridge;
};

juce::Image render (juce::Component& component, float scale)
{
    juce::Image image (juce::Image::ARGB,
                       juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale),
                       true);
    juce::Graphics g (image);
    g.fillAll (ColorScheme::BackgroundDark);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

class MeterBridgeSnapshot : public ::testing::TestWithParam<BridgeCase>
{
protected:
    PinnedFonts fonts;
};

TEST_P (MeterBridgeSnapshot, LooksAsItAlwaysDid)
{
    ASSERT_TRUE (fonts.isPinned());
    const auto& c = GetParam();
    Bridge b;
    const auto image = render (b.bridge, c.scale);
    const auto file = juce::File (CORVANE_TEST_SNAPSHOT_DIR).getChildFile (juce::String (c.name) + ".png");

    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("CORVANE_WRITE_METER_SNAPSHOTS", {}); folder.isNotEmpty())
    {
        const auto out = juce::File (folder).getChildFile (file.getFileName());
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        GTEST_SKIP() << "written to " << out.getFullPathName();
    }

    const auto expected = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (expected.isValid()) << file.getFullPathName();
    ASSERT_EQ (expected.getWidth(), image.getWidth());
    ASSERT_EQ (expected.getHeight(), image.getHeight());

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_LE (ComponentProbe::distance (image.getPixelAt (x, y), expected.getPixelAt (x, y)), 0) << "pixel " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P (Scales,
                          MeterBridgeSnapshot,
                          ::testing::Values (BridgeCase { "BridgeSixteen", 1.0f }, BridgeCase { "BridgeSixteenDoubleScale", 2.0f }),
                          CaseName {});
} // namespace
