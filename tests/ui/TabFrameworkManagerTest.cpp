/*
 * Checks how the manager divides an available area between the registered left, right and bottom
 * panels and the centre. The Layout fixture registers three containers, giving only the bottom one
 * a tab bar, and counts onLayoutChanged calls. The parameterised cases set sizes, area and
 * visibility, then compare the resulting centre rectangle. Further cases cover where the panels
 * are placed, showing a panel twice, drag resizing and re-registering a tab type.
 */
#include "ui/TabFrameworkManager.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct Layout
{
    Layout()
    {
        for (const auto location : { PanelLocation::Left, PanelLocation::Right, PanelLocation::Bottom })
            manager.registerPanel (location, std::make_unique<PanelContainer> (location, registry, location == PanelLocation::Bottom));

        manager.onLayoutChanged = [this]
        { ++layoutChanges; };
    }

    // Reads the bounds the manager's layout gave the panel.
    juce::Rectangle<int> boundsOf (PanelLocation location) const { return manager.getPanel (location)->getBounds(); }

    TabRegistry registry;
    TabFrameworkManager manager;
    int layoutChanges = 0;
};

struct LayoutCase
{
    const char* name;
    juce::Rectangle<int> available;
    bool left, right, bottom, top;
    int leftSize, rightSize, bottomSize;
    juce::Rectangle<int> centre;

    // gtest calls PrintTo to print a parameter, so failures show the case name instead of raw
    // bytes.
    friend void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class PanelLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (PanelLayout, GivesEachVisiblePanelItsLimitedSizeAndTheRestToTheCentre)
{
    const auto& c = GetParam();
    Layout l;
    l.manager.setPanelSize (PanelLocation::Left, c.leftSize);
    l.manager.setPanelSize (PanelLocation::Right, c.rightSize);
    l.manager.setPanelSize (PanelLocation::Bottom, c.bottomSize);
    l.manager.setAvailableArea (c.available);
    l.manager.setPanelVisible (PanelLocation::Left, c.left);
    l.manager.setPanelVisible (PanelLocation::Right, c.right);
    l.manager.setPanelVisible (PanelLocation::Bottom, c.bottom);
    l.manager.setPanelVisible (PanelLocation::Top, c.top);

    EXPECT_EQ (l.manager.getCentreArea(), c.centre);
}

// Worked cases: a 150-high bottom panel leaves 600 - 150 = 450. A left size of 800 is cut to 80%
// of a 500 width, which is 400. A left size of 40 rises to 100 unless the extent is only 60. Top
// was never registered and takes nothing. In a 400 width the left keeps 250 and the right is cut
// to 120, leaving a 30-wide centre. Side panels stop above the bottom one.
INSTANTIATE_TEST_SUITE_P (
    Areas,
    PanelLayout,
    ::testing::Values (LayoutCase { "OnlyTheBottomPanel", { 0, 48, 800, 600 }, false, false, true, false, 250, 250, 150, { 0, 48, 800, 450 } },
                       LayoutCase { "EightyPercentLimit", { 0, 0, 500, 400 }, true, false, false, false, 800, 250, 150, { 400, 0, 100, 400 } },
                       LayoutCase { "HundredPixelFloor", { 0, 0, 500, 400 }, true, false, false, false, 40, 250, 150, { 100, 0, 400, 400 } },
                       LayoutCase { "FloorCappedByASmallExtent", { 0, 0, 60, 400 }, true, false, false, false, 40, 250, 150, { 60, 0, 0, 400 } },
                       LayoutCase { "UnregisteredTopTakesNothing", { 0, 0, 800, 600 }, false, false, false, true, 250, 250, 150, { 0, 0, 800, 600 } },
                       LayoutCase { "LeftAndRightShareANarrowWindow", { 0, 0, 400, 300 }, true, true, false, false, 250, 250, 150, { 250, 0, 30, 300 } },
                       LayoutCase { "SidesFillTheHeightAboveTheBottom", { 0, 0, 1000, 600 }, true, true, true, false, 200, 200, 150, { 200, 0, 600, 450 } }),
    CaseName {});

TEST (PanelLayout, PanelsArePlacedAroundTheCentre)
{
    Layout l;
    l.manager.setAvailableArea ({ 0, 48, 1000, 520 });
    l.manager.setPanelVisible (PanelLocation::Left, true);
    l.manager.setPanelVisible (PanelLocation::Right, true);
    l.manager.setPanelVisible (PanelLocation::Bottom, true);

    // The bottom panel spans the full width at 48 + 520 - 150 = 418. The side panels fill the 370
    // rows above it, with the right one ending at the area's edge: 1000 - 250 = 750.
    EXPECT_EQ (l.boundsOf (PanelLocation::Bottom), juce::Rectangle<int> (0, 418, 1000, 150));
    EXPECT_EQ (l.boundsOf (PanelLocation::Left), juce::Rectangle<int> (0, 48, 250, 370));
    EXPECT_EQ (l.boundsOf (PanelLocation::Right), juce::Rectangle<int> (750, 48, 250, 370));
    EXPECT_TRUE (l.manager.getPanel (PanelLocation::Left)->isVisible());
}

TEST (PanelLayout, ShowingAVisiblePanelAgainLaysOutAndNotifiesAgain)
{
    Layout l;
    l.manager.setPanelVisible (PanelLocation::Left, true);
    l.manager.setPanelVisible (PanelLocation::Left, true);
    // Each setPanelVisible call lays out and notifies, even when the visibility does not change.
    EXPECT_EQ (l.layoutChanges, 2);

    l.manager.setPanelVisible (PanelLocation::Left, false);
    EXPECT_FALSE (l.manager.getPanel (PanelLocation::Left)->isVisible());
    EXPECT_FALSE (l.manager.isPanelVisible (PanelLocation::Left));
}

TEST (PanelLayout, AHandleDragResizesThePanelAndNotifies)
{
    Layout l;
    l.manager.setAvailableArea ({ 0, 0, 1000, 600 });
    l.manager.setPanelVisible (PanelLocation::Left, true);
    const auto before = l.layoutChanges;

    // The drag goes through the panel's own handler, yet the manager picks up the new size (250 +
    // 50 = 300), lays out again and notifies once.
    l.manager.getPanel (PanelLocation::Left)->handleDrag (50);

    EXPECT_EQ (l.manager.getPanelSize (PanelLocation::Left), 300);
    EXPECT_EQ (l.boundsOf (PanelLocation::Left).getWidth(), 300);
    EXPECT_EQ (l.layoutChanges, before + 1);
}

TEST (TabRegistry, RegisteringAnIdAgainKeepsTheSecondTitleAndFactory)
{
    TabRegistry registry;
    // Registering an id again replaces its title and factory. A factory may return null, and an
    // unknown id gives an empty optional.
    registry.registerTabType ("x", "First", []
                              { return std::make_unique<TabContent>(); });
    registry.registerTabType ("x", "Second", []
                              { return nullptr; });

    const auto info = registry.getTabTypeInfo ("x");
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->title, "Second");
    EXPECT_EQ (info->factory(), nullptr);
    EXPECT_FALSE (registry.getTabTypeInfo ("y").has_value());
}
} // namespace
