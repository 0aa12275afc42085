/*
 * Pins down the geometry, drawing and callbacks of the navigation control, the header, the panel
 * icons and the footer. Each case sizes a component, then does one of three things: reads its
 * children's bounds, feeds it synthetic mouse events built by ComponentProbe::mouseAt, or
 * snapshots it over a known background and looks for pixels near ColorScheme colours. Button
 * clicks triggered in code arrive asynchronously, so the footer case pumps the message loop before
 * counting.
 */
#include "channels/TrackNavigationComponent.h"
#include "look/ColorScheme.h"
#include "support/ComponentProbe.h"
#include "support/MessagePump.h"
#include "ui/FooterComponent.h"
#include "ui/HeaderComponent.h"

#include <gtest/gtest.h>

namespace
{
TEST (NavigationControl, AreasAndChevronsOfTheHeaderSize)
{
    TrackNavigationComponent nav;
    nav.setBounds (0, 0, 240, 32);

    // With 240x32 bounds the arrows take square 32-wide areas at each end (240 - 32 = 208), and
    // the label gets the 176 pixels between them.
    EXPECT_EQ (nav.getPreviousArea(), juce::Rectangle<int> (0, 0, 32, 32));
    EXPECT_EQ (nav.getNextArea(), juce::Rectangle<int> (208, 0, 32, 32));
    EXPECT_EQ (nav.getChannelLabel().getBounds(), juce::Rectangle<int> (32, 0, 176, 32));
    EXPECT_EQ (nav.getChannelLabel().getText(), "No Input Selected");

    // For size 32 the expected chevron is 9.6 wide and centred on x 16, so it starts at 16 - 4.8.
    // It is 16 high from y 8, which centres it vertically in the 32-high area.
    const auto chevron = TrackNavigationComponent::makeChevron (nav.getPreviousArea(), 32, true).getBounds();
    EXPECT_FLOAT_EQ (chevron.getX(), 16.0f - 4.8f);
    EXPECT_FLOAT_EQ (chevron.getWidth(), 9.6f);
    EXPECT_FLOAT_EQ (chevron.getY(), 8.0f);
    EXPECT_FLOAT_EQ (chevron.getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (TrackNavigationComponent::getChevronThickness (32), 1.92f);
}

TEST (NavigationControl, ClicksStepAndHoverLightsTheArea)
{
    TrackNavigationComponent nav;
    nav.setBounds (0, 0, 240, 32);
    std::vector<juce::String> steps;
    nav.onPrevious = [&]
    { steps.push_back ("previous"); };
    nav.onNext = [&]
    { steps.push_back ("next"); };

    // The click at x 120 lands on the label between the two arrow areas and fires neither
    // callback, so only two steps are recorded.
    nav.mouseDown (ComponentProbe::mouseAt (nav, 5, 5));
    nav.mouseDown (ComponentProbe::mouseAt (nav, 120, 5));
    nav.mouseDown (ComponentProbe::mouseAt (nav, 235, 5));
    EXPECT_EQ (steps, std::vector<juce::String> ({ "previous", "next" }));

    // x 220 lies inside the next area (208..240). The snapshot must show primary near the right
    // chevron only, not near the left one.
    nav.mouseMove (ComponentProbe::mouseAt (nav, 220, 16));
    EXPECT_TRUE (nav.isNextHighlighted());
    const auto image = ComponentProbe::snapshot (nav, juce::Colours::black);
    EXPECT_TRUE (ComponentProbe::anyPixelNear (image, { 220, 8, 8, 16 }, ColorScheme::Primary, 40));
    EXPECT_FALSE (ComponentProbe::anyPixelNear (image, { 10, 8, 12, 16 }, ColorScheme::Primary, 40));
}

//==============================================================================
TEST (HeaderLayout, AThousandWideHeaderPlacesLogoNavigationAndButtons)
{
    HeaderComponent header (juce::File {});
    header.setBounds (0, 0, 1000, 48);

    // In a 1000x48 header the panel buttons are 40 wide with 2-pixel gaps from a 16-pixel right
    // margin: 1000 - 16 - 40 = 944, then 902 and 860. All of these sit one pixel in from top and
    // bottom, while the 32-high navigation is centred vertically at y 8.
    EXPECT_EQ (header.getLogoArea(), juce::Rectangle<int> (16, 1, 322, 46));
    EXPECT_EQ (header.getRightPanelButton().getBounds(), juce::Rectangle<int> (944, 1, 40, 46));
    EXPECT_EQ (header.getBottomPanelButton().getBounds(), juce::Rectangle<int> (902, 1, 40, 46));
    EXPECT_EQ (header.getLeftPanelButton().getBounds(), juce::Rectangle<int> (860, 1, 40, 46));
    EXPECT_EQ (header.getTrackNavigation().getBounds(), juce::Rectangle<int> (479, 8, 240, 32));
}

TEST (HeaderLayout, AWideLogoIsSqueezedIntoItsArea)
{
    // The logo is scaled to the area's height: a 200x100 image at height 46 becomes 92 wide. That
    // fits within a 300-wide area, but it is cut to 60 when the area is only 60 wide.
    EXPECT_EQ (HeaderComponent::getLogoDrawArea ({ 16, 1, 60, 46 }, 200, 100), juce::Rectangle<int> (16, 1, 60, 46));
    EXPECT_EQ (HeaderComponent::getLogoDrawArea ({ 16, 1, 300, 46 }, 200, 100), juce::Rectangle<int> (16, 1, 92, 46));
}

TEST (HeaderLogo, WithoutALogoFileTheNameIsDrawnAndClicksOnItOpenAbout)
{
    // A missing file leaves the logo image invalid, so the header draws its name as text in the
    // logo area instead.
    HeaderComponent header (juce::File ("/nonexistent/logo.png"));
    header.setBounds (0, 0, 1000, 48);
    EXPECT_FALSE (header.getLogoImage().isValid());

    int clicks = 0;
    header.onLogoClicked = [&]
    { ++clicks; };
    // (16, 1) is the logo area's top-left corner and counts as a click. (400, 20) lies beyond the
    // area's right edge at 338 and does not.
    header.mouseDown (ComponentProbe::mouseAt (header, 16, 1));
    header.mouseDown (ComponentProbe::mouseAt (header, 400, 20));
    EXPECT_EQ (clicks, 1);

    const auto image = ComponentProbe::snapshot (header, juce::Colours::black);
    EXPECT_TRUE (ComponentProbe::anyPixelNear (image, { 16, 10, 200, 28 }, ColorScheme::TextPrimary, 30));
}

TEST (HeaderLogo, TheBundledLogoIsDrawnWithItsGlow)
{
    HeaderComponent header (juce::File (CORVANE_TEST_BUNDLE_DIR).getChildFile ("Contents/Resources/logo.png"));
    header.setBounds (0, 0, 1000, 48);
    ASSERT_TRUE (header.getLogoImage().isValid());

    const auto image = ComponentProbe::snapshot (header, juce::Colours::black);
    // The glow starts at full strength at 0.8 of the logo area's right edge (338).
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (271, 24), ColorScheme::Primary), 3);
    EXPECT_EQ (image.getPixelAt (600, 0), ColorScheme::Primary); // top line
}

TEST (PanelIcons, ActiveIconsAreShadedAndInactiveOnesAreNot)
{
    // Renders one icon centred in a 48x32 black image, so fixed pixel positions can be checked.
    const auto render = [] (const juce::String& name, bool active)
    {
        juce::Image image (juce::Image::ARGB, 48, 32, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        HeaderComponent::createPanelIcon (name, active)->drawWithin (g, { 0.0f, 0.0f, 48.0f, 32.0f }, juce::RectanglePlacement::centred, 1.0f);
        return image;
    };

    // The expected active fill is primary at alpha 0x33 over the black background.
    const auto shade = juce::Colours::black.overlaidWith (ColorScheme::Primary.withAlpha ((juce::uint8) 0x33));
    const auto bottomActive = render ("bottom", true);
    EXPECT_LE (ComponentProbe::distance (bottomActive.getPixelAt (24, 24), shade), 3); // lower strip shaded
    EXPECT_EQ (bottomActive.getPixelAt (24, 8), juce::Colours::black); // upper part empty
    EXPECT_TRUE (ComponentProbe::anyPixelNear (bottomActive, { 4, 15, 40, 3 }, ColorScheme::Primary, 40)); // divider

    const auto leftInactive = render ("left", false);
    EXPECT_EQ (leftInactive.getPixelAt (8, 16), juce::Colours::black);
    EXPECT_TRUE (ComponentProbe::anyPixelNear (leftInactive, { 15, 4, 3, 24 }, ColorScheme::TextSecondary, 40));
}

TEST (PanelIcons, TheHeaderButtonsMirrorThePanels)
{
    HeaderComponent header (juce::File {});
    // A fresh header starts with the left button on and the bottom one off. setBottomPanelVisible
    // must update the toggle without any click.
    EXPECT_TRUE (header.getLeftPanelButton().getToggleState());
    EXPECT_FALSE (header.getBottomPanelButton().getToggleState());

    header.setBottomPanelVisible (true);
    EXPECT_TRUE (header.getBottomPanelButton().getToggleState());
}

//==============================================================================
TEST (Footer, ShowsTheDevicesAndThePairOnlyWhenThereIsOne)
{
    FooterComponent footer;
    // Before any device is set, both labels read "(No Device)". The output pair is shown in
    // parentheses only when one is given; an empty pair drops it.
    EXPECT_EQ (footer.getInputLabel().getText(), "Input: (No Device)");
    EXPECT_EQ (footer.getOutputLabel().getText(), "Output: (No Device)");

    footer.setInputDevice ("system");
    footer.setOutputDevice ("system", "1-2: Main");
    EXPECT_EQ (footer.getInputLabel().getText(), "Input: system");
    EXPECT_EQ (footer.getOutputLabel().getText(), "Output: system (1-2: Main)");

    footer.setOutputDevice ("Headphones", {});
    EXPECT_EQ (footer.getOutputLabel().getText(), "Output: Headphones");
}

TEST (Footer, LayoutAndTheBugButton)
{
    FooterComponent footer;
    footer.setBounds (0, 0, 800, 32);
    // The labels are 260 wide at 10-pixel margins (800 - 10 - 260 = 530). The 100-wide button is
    // centred: (800 - 100) / 2 = 350.
    EXPECT_EQ (footer.getInputLabel().getBounds(), juce::Rectangle<int> (10, 5, 260, 22));
    EXPECT_EQ (footer.getOutputLabel().getBounds(), juce::Rectangle<int> (530, 5, 260, 22));
    EXPECT_EQ (footer.getReportBugButton().getBounds(), juce::Rectangle<int> (350, 5, 100, 22));

    int reports = 0;
    footer.onReportBug = [&]
    { ++reports; };
    // triggerClick delivers its click asynchronously, so the count stays zero until the message
    // loop runs.
    footer.getReportBugButton().triggerClick();
    pumpMessages (50);
    EXPECT_EQ (reports, 1);
}

// The session's name is plain text beside the button, not a problem in place of the input.
TEST (Footer, TheStudioSessionsNameBesideTheBugButton)
{
    FooterComponent footer;
    footer.setBounds (0, 0, 800, 32);
    footer.setInputDevice ("system");
    footer.setSession ("Song");

    EXPECT_TRUE (footer.getSessionLabel().isVisible());
    EXPECT_EQ (footer.getSessionLabel().getText(), "Session: Song");
    EXPECT_EQ (footer.getSessionLabel().findColour (juce::Label::textColourId), footer.getOutputLabel().findColour (juce::Label::textColourId));
    EXPECT_EQ (footer.getInputLabel().getText(), "Input: system");
    // The 160-wide session label starts where the input label ends (10 + 260 = 270), and the
    // button follows at 430. Clearing the session hides the label and returns the button to the
    // centre.
    EXPECT_EQ (footer.getSessionLabel().getBounds(), juce::Rectangle<int> (270, 5, 160, 22));
    EXPECT_EQ (footer.getReportBugButton().getBounds(), juce::Rectangle<int> (430, 5, 100, 22));

    footer.setSession ({});
    EXPECT_FALSE (footer.getSessionLabel().isVisible());
    EXPECT_EQ (footer.getReportBugButton().getBounds(), juce::Rectangle<int> (350, 5, 100, 22));
}
} // namespace
