/*
 * Checks the About overlay's centred box, its click-to-close behaviour and its dimming, plus a
 * ModalBase subclass that stays open. It also covers the device tab's selector layout and
 * ownership, the output tab's meter staying clear of other controls, the action button following
 * the active tab in a bottom panel, and the placeholder's tint. Layout is checked through bounds,
 * and drawing through snapshots over a known background.
 */
#include "look/ColorScheme.h"
#include "support/ComponentProbe.h"
#include "ui/AboutModal.h"
#include "ui/DeviceSettingsTabContent.h"
#include "ui/OutputControlsTabContent.h"
#include "ui/PanelContainer.h"
#include "ui/PlaceholderTabContent.h"

#include <gtest/gtest.h>

namespace
{
TEST (AboutOverlay, TheBoxIsCentredAndItsLabelsStacked)
{
    AboutModal about;
    about.setBounds (0, 0, 800, 600);

    // The 400x320 box is centred: (800 - 400) / 2 = 200 and (600 - 320) / 2 = 140. Its labels are
    // inset 40 on each side, leaving them 320 wide.
    EXPECT_EQ (about.getContentBounds(), juce::Rectangle<int> (200, 140, 400, 320));
    EXPECT_EQ (about.getNameLabel().getBounds(), juce::Rectangle<int> (240, 180, 320, 50));
    EXPECT_EQ (about.getVersionLabel().getBounds(), juce::Rectangle<int> (240, 240, 320, 24));
    EXPECT_EQ (about.getTaglineLabel().getBounds(), juce::Rectangle<int> (240, 284, 320, 48));
    EXPECT_EQ (about.getCloseHintLabel().getBounds(), juce::Rectangle<int> (240, 388, 320, 32));
    EXPECT_TRUE (about.getVersionLabel().getText().startsWith ("Version "));

    about.setBounds (0, 0, 300, 600);
    // The box is not clamped to the overlay: in a 300-wide overlay it starts at (300 - 400) / 2 =
    // -50.
    EXPECT_EQ (about.getContentBounds().getX(), -50);
}

TEST (AboutOverlay, AnyClickInsideOrOutsideTheBoxCloses)
{
    AboutModal about;
    about.setBounds (0, 0, 800, 600);
    int closes = 0;
    about.onClose = [&]
    { ++closes; };

    // AboutModal closes on any click, so both the click on the box and the click on the dimmed
    // area call onClose.
    about.mouseDown (ComponentProbe::mouseAt (about, 400, 200)); // on the name
    about.mouseDown (ComponentProbe::mouseAt (about, 10, 10)); // on the dimmed window
    EXPECT_EQ (closes, 2);
}

TEST (AboutOverlay, TheWindowIsDimmedAroundTheBox)
{
    AboutModal about;
    about.setBounds (0, 0, 800, 600);
    const auto image = ComponentProbe::snapshot (about, juce::Colours::white);

    // Outside the box the white background shows through the overlay colour. Inside, at (210,
    // 440), the box is painted fully in the modal background colour.
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (20, 20), juce::Colours::white.overlaidWith (ColorScheme::ModalOverlay)), 2);
    EXPECT_EQ (image.getPixelAt (210, 440), ColorScheme::ModalBackground);
}

/** An overlay that keeps itself open on clicks, as the bug report does. */
struct StickyOverlay : public ModalBase
{
    StickyOverlay() { setClosesOnClick (false); }
    // These four overrides supply the content hooks: a 100x100 content that draws and lays out
    // nothing.
    int getContentWidth() const override { return 100; }
    int getContentHeight() const override { return 100; }
    void paintContent (juce::Graphics&, juce::Rectangle<int>) override {}
    void resizeContent (juce::Rectangle<int>) override {}
};

TEST (Overlays, OneThatDoesNotCloseOnClicksIgnoresTheBackground)
{
    StickyOverlay overlay;
    overlay.setBounds (0, 0, 400, 400);
    int closes = 0, backgroundClicks = 0;
    overlay.onClose = [&]
    { ++closes; };

    // With closing on click turned off, neither a click outside the box nor one inside it closes
    // the overlay.
    overlay.mouseDown (ComponentProbe::mouseAt (overlay, 5, 5));
    overlay.mouseDown (ComponentProbe::mouseAt (overlay, 200, 200));
    EXPECT_EQ (closes, 0);

    overlay.onBackgroundClick = [&]
    { ++backgroundClicks; };
    // Once onBackgroundClick is set, a click outside the centred box (150..250 in both axes)
    // reaches it.
    overlay.mouseDown (ComponentProbe::mouseAt (overlay, 5, 5));
    EXPECT_EQ (backgroundClicks, 1);
}

//==============================================================================
TEST (DeviceTab, ColumnsAndRowsOfASixHundredByOneFiftyTab)
{
    juce::ComboBox input, output;
    DeviceSettingsTabContent tab;
    tab.setComboBoxes (&input, &output, nullptr);
    tab.setBounds (0, 0, 600, 150);

    // The selectors are reparented into the tab and placed in 186-wide columns with a 12-pixel
    // gap. They are also restyled with primary text on a mostly opaque dark background.
    EXPECT_EQ (input.getBounds(), juce::Rectangle<int> (16, 72, 186, 30));
    EXPECT_EQ (output.getBounds(), juce::Rectangle<int> (214, 72, 186, 30));
    EXPECT_EQ (input.getParentComponent(), &tab);
    EXPECT_EQ (input.findColour (juce::ComboBox::textColourId), ColorScheme::Primary);
    EXPECT_EQ (input.findColour (juce::ComboBox::backgroundColourId).getARGB(), 0xE62A2A2Cu);
    EXPECT_EQ (tab.getActionButton(), &tab.getTestToneButton());
    EXPECT_EQ (tab.getTestToneButton().getButtonText(), "Test Output");
}

TEST (DeviceTab, DestroyingTheTabOnlyDetachesTheSelectors)
{
    // The combo box outlives the tab, so the tab's destructor must take it back out of itself.
    juce::ComboBox input;
    {
        DeviceSettingsTabContent tab;
        tab.setComboBoxes (&input, nullptr, nullptr);
    }
    EXPECT_EQ (input.getParentComponent(), nullptr);
}

TEST (OutputTab, TheMeterStandsBelowTheStripBesideEveryMonitorControl)
{
    OutputControlsTabContent tab;
    tab.setBounds (0, 0, 250, 400);
    const auto meter = tab.getMeter().getBounds();
    // In a 250x400 tab the meter spans x 8..138 and y 44..392. Every other visible child must stay
    // clear of it and inside the tab.
    EXPECT_EQ (meter, juce::Rectangle<int> (8, 44, 130, 348));

    for (auto* child : tab.getChildren())
    {
        if (child == &tab.getMeter() || ! child->isVisible())
            continue;

        const auto area = child->getBounds();
        EXPECT_FALSE (area.intersects (meter)) << child->getName() << " covers the meter";
        EXPECT_TRUE (tab.getLocalBounds().contains (area)) << child->getName() << " is cut off";
    }
}

TEST (BottomPanel, TheTestButtonFollowsTheActiveTab)
{
    // The registry maps ids to titles and factories, and the panel builds tab contents from it.
    TabRegistry registry;
    registry.registerTabType ("deviceSettings", "Audio I/O", []
                              { return std::make_unique<DeviceSettingsTabContent>(); });
    registry.registerTabType ("oscSettings", "OSC", []
                              { return std::make_unique<PlaceholderTabContent> ("OSC", juce::Colours::black); });
    PanelContainer bottom (PanelLocation::Bottom, registry, true);
    bottom.setBounds (0, 0, 800, 150);
    bottom.addTab ("deviceSettings", "Audio I/O");
    bottom.addTab ("oscSettings", "OSC");

    auto* deviceTab = dynamic_cast<DeviceSettingsTabContent*> (bottom.getActiveTabContent());
    ASSERT_NE (deviceTab, nullptr);
    // The device tab lends its test button to the tab bar, which places it at the right end: 800 -
    // 16 - 130 = 654.
    EXPECT_EQ (bottom.getTabBar().getActionButton(), &deviceTab->getTestToneButton());
    EXPECT_EQ (deviceTab->getTestToneButton().getBounds(), juce::Rectangle<int> (654, 10, 130, 24));

    // The placeholder offers no action button, so switching to it clears the bar's button and
    // detaches the device tab's button. Switching back restores it.
    bottom.selectTab ("oscSettings");
    EXPECT_EQ (bottom.getTabBar().getActionButton(), nullptr);
    EXPECT_EQ (deviceTab->getTestToneButton().getParentComponent(), nullptr);

    bottom.selectTab ("deviceSettings");
    EXPECT_EQ (bottom.getTabBar().getActionButton(), &deviceTab->getTestToneButton());
}

TEST (Placeholder, DrawsItsTintAndName)
{
    PlaceholderTabContent tab ("Panel 1", ColorScheme::Primary.withAlpha ((juce::uint8) 0x33));
    tab.setBounds (0, 0, 300, 200);
    const auto image = ComponentProbe::snapshot (tab, juce::Colours::black);

    // The corner must match the 0x33 primary tint over black, and the name must be drawn near the
    // centre.
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (20, 20), juce::Colours::black.overlaidWith (ColorScheme::Primary.withAlpha ((juce::uint8) 0x33))), 2);
    EXPECT_TRUE (ComponentProbe::anyPixelNear (image, { 100, 85, 100, 30 }, ColorScheme::TextPrimary, 40));
}
} // namespace
