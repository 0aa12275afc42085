/*
 * Tests a panel container built on a tab registry. It covers creating contents lazily, activation
 * order across tab switches, lending each content's action button to the tab bar, and where each
 * location puts its handle, bar and content. It also covers drag resizing within limits and the
 * drawing of tab buttons and the resize handle. CountingContent writes activations into a shared
 * journal, and the Panels fixture counts how many contents its factories build.
 */
#include "ui/PanelContainer.h"
#include "look/ColorScheme.h"
#include "support/ComponentProbe.h"

#include <gtest/gtest.h>

namespace
{
/** A content that counts its activations and offers an action button. */
struct CountingContent : public TabContent
{
    // The journal is held by reference, so it must outlive every content. Panels owns it and is
    // declared before each panel that owns the contents.
    explicit CountingContent (std::vector<juce::String>& journalToUse, juce::String nameToUse)
        : journal (journalToUse), name (std::move (nameToUse))
    {
        // The action button is given zero size so the tab bar must choose its width, as the
        // 130-pixel case below checks.
        button.setSize (0, 0);
    }

    void tabActivated() override { journal.push_back ("activated " + name); }
    void tabDeactivated() override { journal.push_back ("deactivated " + name); }
    juce::Component* getActionButton() override { return &button; }

    std::vector<juce::String>& journal;
    juce::String name;
    juce::TextButton button;
    // A scratch value a test sets to tell a reused content from a rebuilt one.
    int state = 0;
};

struct Panels
{
    Panels()
    {
        // Each factory call increments made, so tests can see how many contents were actually
        // built.
        for (const auto* id : { "a", "b" })
            registry.registerTabType (id, id, [this, id]
                                      {
                                          ++made;
                                          return std::make_unique<CountingContent> (journal, id); });
    }

    TabRegistry registry;
    std::vector<juce::String> journal;
    int made = 0;
};

TEST (PanelTabs, TheFirstTabIsSelectedAndMadeAtOnce)
{
    Panels p;
    PanelContainer panel (PanelLocation::Bottom, p.registry, true);
    panel.setBounds (0, 0, 600, 200);
    panel.addTab ("a", "A");
    panel.addTab ("b", "B");

    EXPECT_EQ (panel.getActiveTabId(), "a");
    // Only the first tab's content is built when tabs are added; the second is built when it is
    // first selected.
    EXPECT_EQ (p.made, 1);
    ASSERT_NE (panel.getActiveTabContent(), nullptr);
    // The content fills the content area's local bounds.
    EXPECT_EQ (panel.getActiveTabContent()->getBounds(), panel.getContentArea().getLocalBounds());
    EXPECT_EQ (p.journal, std::vector<juce::String> ({ "activated a" }));
}

TEST (PanelTabs, SelectingTheActiveTabDoesNothing)
{
    Panels p;
    PanelContainer panel (PanelLocation::Bottom, p.registry, true);
    int changes = 0;
    panel.onTabChanged = [&] (const juce::String&)
    { ++changes; };
    panel.addTab ("a", "A");
    // Clearing the journal and the counter after the first add isolates the reselect. The reselect
    // must neither reactivate the content nor fire onTabChanged.
    p.journal.clear();
    changes = 0;

    panel.selectTab ("a");

    EXPECT_TRUE (p.journal.empty());
    EXPECT_EQ (changes, 0);
}

TEST (PanelTabs, SwitchingBackReusesTheContentWithItsState)
{
    Panels p;
    PanelContainer panel (PanelLocation::Bottom, p.registry, true);
    panel.addTab ("a", "A");
    panel.addTab ("b", "B");
    auto* first = dynamic_cast<CountingContent*> (panel.getActiveTabContent());
    first->state = 42;

    panel.selectTab ("b");
    panel.selectTab ("a");

    // Only two contents exist after the switches. Going back to "a" shows the same object with its
    // state, and each switch deactivates the old content before activating the new one.
    EXPECT_EQ (p.made, 2);
    EXPECT_EQ (panel.getActiveTabContent(), first);
    EXPECT_EQ (first->state, 42);
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (p.journal, std::vector<juce::String> ({ "activated a", "deactivated a", "activated b", "deactivated b", "activated a" }));
}

TEST (PanelTabs, AnUnknownTabLeavesTheContentEmptyAndDropsTheActionButton)
{
    Panels p;
    PanelContainer panel (PanelLocation::Bottom, p.registry, true);
    panel.setBounds (0, 0, 600, 200);
    panel.addTab ("a", "A");
    ASSERT_NE (panel.getTabBar().getActionButton(), nullptr);

    // An id missing from the registry can still be added and selected. The area is then left
    // without content, the earlier content is hidden, and the bar loses its action button.
    panel.addTab ("nowhere", "Nowhere");
    panel.selectTab ("nowhere");

    EXPECT_EQ (panel.getActiveTabContent(), nullptr);
    EXPECT_EQ (panel.getTabBar().getActionButton(), nullptr);
    EXPECT_FALSE (panel.getContentArea().getChildComponent (0)->isVisible());
}

TEST (PanelTabs, AnActionButtonOfWidthZeroGetsOneHundredThirty)
{
    Panels p;
    PanelContainer panel (PanelLocation::Bottom, p.registry, true);
    panel.setBounds (0, 0, 600, 200);
    panel.addTab ("a", "A");

    // The zero-width button is widened to 130 and placed 16 pixels from the right edge of the
    // 600-wide bar, at y 10 with height 24.
    EXPECT_EQ (panel.getTabBar().getActionButton()->getBounds(), juce::Rectangle<int> (600 - 130 - 16, 10, 130, 24));
}

TEST (PanelTabs, ATabBarHidesTheTitle)
{
    Panels p;
    PanelContainer withBar (PanelLocation::Bottom, p.registry, true);
    // A panel with a tab bar keeps its title label hidden even after setTitle.
    withBar.setTitle ("Devices");
    EXPECT_FALSE (withBar.getTitleLabel().isVisible());

    PanelContainer withTitle (PanelLocation::Left, p.registry, false);
    withTitle.setBounds (0, 0, 250, 400);
    withTitle.setTitle ("Tracks");
    EXPECT_TRUE (withTitle.getTitleLabel().isVisible());
    // Without a bar, the left panel's 8-pixel handle sits on its right edge (250 - 8 = 242). The
    // title takes 24 rows from y 16, and the content takes the remaining 400 - 40 = 360.
    EXPECT_EQ (withTitle.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 16, 242, 24));
    EXPECT_EQ (withTitle.getContentArea().getBounds(), juce::Rectangle<int> (0, 40, 242, 360));
    EXPECT_EQ (withTitle.getResizeHandle().getBounds(), juce::Rectangle<int> (242, 0, 8, 400));
}

TEST (PanelLayoutInside, EachLocationPlacesItsHandleAndBar)
{
    Panels p;
    PanelContainer right (PanelLocation::Right, p.registry, true);
    right.setBounds (0, 0, 250, 400);
    // A right panel puts its handle on the left edge, a 48-wide bar on the right, and 250 - 8 - 48
    // = 194 pixels of content between them. A bottom panel stacks the handle, a 36-high bar, and
    // 150 - 8 - 36 = 106 rows of content.
    EXPECT_EQ (right.getResizeHandle().getBounds(), juce::Rectangle<int> (0, 0, 8, 400));
    EXPECT_EQ (right.getTabBar().getBounds(), juce::Rectangle<int> (202, 0, 48, 400));
    EXPECT_EQ (right.getContentArea().getBounds(), juce::Rectangle<int> (8, 0, 194, 400));

    PanelContainer bottom (PanelLocation::Bottom, p.registry, true);
    bottom.setBounds (0, 0, 800, 150);
    EXPECT_EQ (bottom.getResizeHandle().getBounds(), juce::Rectangle<int> (0, 0, 800, 8));
    EXPECT_EQ (bottom.getTabBar().getBounds(), juce::Rectangle<int> (0, 8, 800, 36));
    EXPECT_EQ (bottom.getContentArea().getBounds(), juce::Rectangle<int> (0, 44, 800, 106));
}

//==============================================================================
TEST (PanelResize, DragsTowardsTheCentreEnlargeWithinLimitsAndDeltasAreIncremental)
{
    Panels p;
    PanelContainer left (PanelLocation::Left, p.registry, false);
    std::vector<int> reported;
    left.onSizeChanged = [&] (int size)
    { reported.push_back (size); };

    // The left panel starts at 250. Each delta applies to the current, clamped size, so after the
    // -40 a +10 gives 110 straight away, without first regaining the 40 pixels.
    left.handleDrag (-160); // 250 -> 90 -> 100
    left.handleDrag (-40); // stays at 100: nothing reported
    left.handleDrag (10); // back out at once
    EXPECT_EQ (reported, std::vector<int> ({ 100, 110 }));

    // The size is capped at 800, however far the drag goes.
    left.handleDrag (5000);
    EXPECT_EQ (left.getPanelSize(), 800);

    PanelContainer right (PanelLocation::Right, p.registry, false);
    // On the right, a leftward drag enlarges the panel: 250 + 30 = 280. On the bottom, a downward
    // drag shrinks it: 150 - 20 = 130.
    right.handleDrag (-30);
    EXPECT_EQ (right.getPanelSize(), 280);

    PanelContainer bottom (PanelLocation::Bottom, p.registry, true);
    bottom.handleDrag (20);
    EXPECT_EQ (bottom.getPanelSize(), 130);
}

//==============================================================================
TEST (PanelDrawing, TheActiveTabIsFilledAndOutlinedInThePrimaryColour)
{
    Panels p;
    TabBar bar;
    // Buttons are added directly to the bar's list, and only the first is marked active. The
    // active button is (16, 8, 120, 28), so (76, 8) is the middle of its top edge.
    bar.getButtons().add ({ "a", "Audio I/O", {}, true, false });
    bar.getButtons().add ({ "b", "OSC", {}, false, false });
    bar.setBounds (0, 0, 400, 36);
    const auto image = ComponentProbe::snapshot (bar, juce::Colours::black);

    // Active button (16, 8, 120, 28): outline at its top edge, tinted fill inside.
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (76, 8), ColorScheme::Primary), 80);
    // The expected fill is primary at 0x33 over the bar's dark background at 0xF2, both laid over
    // the black snapshot background.
    const auto tint = ColorScheme::BackgroundDark.withAlpha ((juce::uint8) 0xF2).overlaidWith (ColorScheme::Primary.withAlpha ((juce::uint8) 0x33));
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (20, 30), juce::Colours::black.overlaidWith (tint)), 3);
    // The inactive one has no background of its own.
    EXPECT_LE (ComponentProbe::distance (image.getPixelAt (144, 30), juce::Colours::black.overlaidWith (ColorScheme::BackgroundDark.withAlpha ((juce::uint8) 0xF2))), 3);
}

TEST (PanelDrawing, AVerticalBarDrawsItsTitlesTurned)
{
    TabBar bar;
    bar.setVertical (true);
    bar.getButtons().add ({ "t", "Tracks and more", {}, true, false });
    bar.setBounds (0, 0, 48, 200);
    const auto image = ComponentProbe::snapshot (bar, juce::Colours::black);

    // Turned text fills the narrow button vertically: lit pixels well above and below its centre row.
    const auto lit = [&] (juce::Rectangle<int> area)
    { return ComponentProbe::anyPixelNear (image, area, ColorScheme::Primary, 60); };
    // Lit pixels must appear above or below the centre rows, while the narrow strip at the left
    // edge stays dark.
    EXPECT_TRUE (lit ({ 14, 8, 20, 6 }) || lit ({ 14, 30, 20, 6 }));
    EXPECT_FALSE (lit ({ 2, 22, 6, 1 }));
}

TEST (PanelDrawing, TheHandleBrightensWhileHovered)
{
    ResizeHandle handle;
    handle.setBounds (0, 0, 8, 200);
    handle.setVertical (true);
    EXPECT_EQ (ComponentProbe::snapshot (handle, juce::Colours::black).getPixelAt (1, 5), ColorScheme::BorderNormal);

    handle.mouseEnter (ComponentProbe::mouseAt (handle, 1, 1));
    // Hovering changes the handle from the normal border colour to a fixed lighter grey.
    EXPECT_EQ (ComponentProbe::snapshot (handle, juce::Colours::black).getPixelAt (1, 5).getARGB(), 0xFF555556u);
}
} // namespace
