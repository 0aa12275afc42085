// The centre's choice between strips and meter bridge for 64 inputs, at the
// window's 500-pixel height and widths around the edge, growing and shrinking; and
// what a switch hands the audio callback.

#include "app/ChannelViews.h"
#include "app/StripGridLayout.h"

#include <gtest/gtest.h>

namespace
{
constexpr int inputs = 64;
constexpr int height = 500;

/** The narrowest viewport in which 64 strips get at least this side. */
int widthForSide (int side)
{
    // Scans widths upward from 1 and returns the first whose side reaches the one asked for;
    // showsBridgeAt then checks that the side is hit exactly.
    for (int w = 1;; ++w)
        if (StripGridLayout::compute (inputs, w, height).side >= side)
            return w;
}

struct Centre
{
    Centre()
    {
        views.onViewSwitched = [this]
        { ++switches; };

        juce::StringArray names;

        for (int i = 0; i < inputs; ++i)
            names.add ("In " + juce::String (i + 1));

        views.showChannels (names);
    }

    // Lays out at that width and checks that exactly one view holds all 64 channels: either bridge
    // meters with no strips, or strips with no meters.
    bool showsBridgeAt (int side)
    {
        EXPECT_EQ (StripGridLayout::compute (inputs, widthForSide (side), height).side, side);
        views.layOut ({ 0, 0, widthForSide (side), height });
        const auto bridgeShown = views.isBridgeShown();
        EXPECT_EQ (bridge.getNumMeters(), bridgeShown ? inputs : 0);
        EXPECT_EQ (strips.getNumStrips(), bridgeShown ? 0 : inputs);
        return bridgeShown;
    }

    // Declaration order matters: container exists before strips uses it, and views is built last
    // from the other four.
    juce::Component container;
    ChannelStripManager strips { container };
    MeterBridge bridge;
    juce::Viewport viewport;
    ChannelViews views { strips, container, bridge, viewport };
    int switches = 0;
};

struct Step
{
    int side;
    bool bridge;
};

// Shrinking, the strips hold down to a side of 64 and the bridge appears at 63. Growing, the
// bridge holds up to 71 and the strips return at 72, which makes two switches in all.
TEST (ChannelViewSwitch, TheBridgeTakesOverUnderTheEdgeAndTheStripsComeBackOnlyWellAboveIt)
{
    ASSERT_EQ (ChannelViews::bridgeBelow, 64);
    ASSERT_EQ (ChannelViews::stripsFrom, 72);
    Centre c;

    const Step shrinking[] = { { 90, false }, { 72, false }, { 71, false }, { 65, false }, { 64, false }, { 63, true }, { 50, true } };
    const Step growing[] = { { 63, true }, { 64, true }, { 70, true }, { 71, true }, { 72, false }, { 90, false } };

    for (const auto& step : shrinking)
        EXPECT_EQ (c.showsBridgeAt (step.side), step.bridge) << "shrinking to a side of " << step.side;

    for (const auto& step : growing)
        EXPECT_EQ (c.showsBridgeAt (step.side), step.bridge) << "growing to a side of " << step.side;

    EXPECT_EQ (c.switches, 2);
}

TEST (ChannelViewSwitch, ResizingToAndFroAcrossEitherEdgeDoesNotFlicker)
{
    Centre c;
    ASSERT_FALSE (c.showsBridgeAt (72));

    // Between 64 and 71 the current view stays, so swinging across one edge without passing the
    // other never switches; the one switch counted is the move to 63.
    for (int i = 0; i < 10; ++i)
        for (const auto side : { 71, 72, 64 })
            EXPECT_FALSE (c.showsBridgeAt (side)) << side;

    ASSERT_TRUE (c.showsBridgeAt (63));

    for (int i = 0; i < 10; ++i)
        for (const auto side : { 64, 63, 71 })
            EXPECT_TRUE (c.showsBridgeAt (side)) << side;

    EXPECT_EQ (c.switches, 1);
}

TEST (ChannelViewSwitch, AForcedBridgeStaysAtAnySizeAndTheStripsComeBackWhenReleased)
{
    Centre c;
    // Forced at a side of 120, well above 72, and kept even at 200.
    c.views.layOut ({ 0, 0, widthForSide (120), height });
    c.views.setBridgeForced (true);
    EXPECT_TRUE (c.views.isBridgeShown());
    EXPECT_TRUE (c.showsBridgeAt (200));

    c.views.setBridgeForced (false);
    EXPECT_FALSE (c.views.isBridgeShown());
    EXPECT_EQ (c.strips.getNumStrips(), inputs);
}

TEST (ChannelViewSwitch, TheOutgoingMetersAreWithdrawnBeforeTheyDieAndOnlyTheShownOnesAreHandedOver)
{
    Centre c;
    c.showsBridgeAt (90);
    std::vector<int> metersAliveWhenWithdrawn;
    std::vector<int> handedOver;
    c.views.onMetersWillChange = [&]
    { metersAliveWhenWithdrawn.push_back (c.strips.getNumStrips() + c.bridge.getNumMeters()); };
    c.views.onMetersChanged = [&]
    {
        LevelTargets targets;
        c.views.addLevelTargets (targets);
        handedOver.push_back (targets.numStrips);

        // Each word handed over belongs to the view shown at that moment.
        for (int i = 0; i < targets.numStrips; ++i)
            EXPECT_EQ (targets.strips[(size_t) i], c.views.isBridgeShown() ? &c.bridge.getMeter (i)->getLevelWord() : &c.strips.getStrip (i)->getLevelWord());
    };

    // At 40 the strips give way. There is one withdrawal while all 64 strips exist, then two
    // handovers: first an empty one, then the bridge's 64 words.
    ASSERT_TRUE (c.showsBridgeAt (40));

    // The strips are withdrawn whole while they still exist; then the bridge's words go out.
    EXPECT_EQ (metersAliveWhenWithdrawn, std::vector<int> ({ inputs }));
    EXPECT_EQ (handedOver, std::vector<int> ({ 0, inputs }));
}

TEST (ChannelViewSwitch, SelectionAndClipMarksSurviveASwitch)
{
    Centre c;
    c.showsBridgeAt (90);
    // Channel 36 is selected and 9 clipped on the strips, then both are checked on the bridge
    // after the switch; 35 stays unselected.
    c.views.showSelection (36);
    c.views.showClip (9, true);

    ASSERT_TRUE (c.showsBridgeAt (40));
    EXPECT_TRUE (c.bridge.getMeter (36)->getSelected());
    EXPECT_TRUE (c.bridge.getMeter (9)->isClipped());
    EXPECT_FALSE (c.bridge.getMeter (35)->getSelected());

    std::vector<float> positions;
    // One position per input is read back after the switch.
    c.views.readPositions (positions);
    EXPECT_EQ (positions.size(), (size_t) inputs);
}
} // namespace
