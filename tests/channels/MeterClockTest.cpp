// The meters' shared clock: every step advances every meter's model, whether a
// frame is painted or not; frames come about 30 times a second while a level
// moves and stop when nothing does.

#include "channels/MeterClock.h"
#include "channels/MiniMeter.h"

#include <gtest/gtest.h>

namespace
{
/** Two meters on the shared clock, driven by hand at 16 ms steps (no loop runs). */
struct ClockRig
{
    ClockRig()
    {
        for (auto* meter : { &moving, &quiet })
            meter->setSize (200, 8);
    }

    /** Steps the clock for this many milliseconds of 16 ms steps. */
    void run (int milliseconds)
    {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += MeterClock::stepMs)
        {
            now += MeterClock::stepMs;
            clock->step (now);
        }
    }

    MiniMeter moving, quiet;
    juce::SharedResourcePointer<MeterClock> clock;
    double now = 1000.0;
};
} // namespace

TEST (MeterClock, EveryStepAdvancesEveryModelWhetherAFrameIsPaintedOrNot)
{
    ClockRig rig;
    rig.moving.getLevelWord().raise (1.0f);
    rig.quiet.getLevelWord().raise (0.5f);
    rig.run (MeterClock::stepMs);

    auto moving = 1.0f, quiet = 0.5f;

    for (int step = 2; step <= 40; ++step)
    {
        rig.run (MeterClock::stepMs);
        moving *= 0.95f;
        quiet *= 0.95f;
        ASSERT_EQ (rig.moving.getDisplayLevel(), moving) << "step " << step;
        ASSERT_EQ (rig.quiet.getDisplayLevel(), quiet) << "step " << step;
    }
}

TEST (MeterClock, PaintsAboutThirtyFramesASecondWhileALevelMoves)
{
    ClockRig rig;
    // A full-scale block falls for about two seconds.
    rig.moving.getLevelWord().raise (1.0f);
    const auto before = rig.clock->getFramesPainted();
    rig.run (1000);

    const auto frames = rig.clock->getFramesPainted() - before;
    EXPECT_GE (frames, 30);
    EXPECT_LE (frames, 32);
}

TEST (MeterClock, PaintsNothingWhileNothingMoves)
{
    ClockRig rig;
    rig.moving.getLevelWord().raise (1.0f);
    // Long enough to fall below the bottom of the scale.
    rig.run (5000);

    const auto before = rig.clock->getFramesPainted();
    rig.run (1000);
    EXPECT_EQ (rig.clock->getFramesPainted(), before);

    // A new level is painted at once, not a frame later.
    rig.quiet.getLevelWord().raise (0.5f);
    rig.run (MeterClock::stepMs);
    EXPECT_EQ (rig.clock->getFramesPainted(), before + 1);
}

namespace
{
struct CountingPaints final : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        ++paints;
    }

    int paints = 0;
};
} // namespace

TEST (MeterClock, PaintsEveryWindowsOtherRepaintsOnItsFramesWhileNothingMoves)
{
    ClockRig rig;
    CountingPaints window;
    window.setBounds (0, 0, 60, 40);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_NE (window.getPeer(), nullptr);

    // No message loop runs here, so only the clock can paint the new window.
    ASSERT_EQ (window.paints, 0);
    rig.run (2 * MeterClock::stepMs);
    EXPECT_EQ (window.paints, 1);
    EXPECT_EQ (rig.clock->getFramesPainted(), 0);

    // Its cadence is the meters' frames, whether anything is pending or not.
    const auto frames = rig.clock->getWindowFrames();
    rig.run (1000);
    EXPECT_GE (rig.clock->getWindowFrames() - frames, 30);
    EXPECT_LE (rig.clock->getWindowFrames() - frames, 32);
    window.removeFromDesktop();
}
