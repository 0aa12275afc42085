/*
 * Tests the meters' shared behaviour. levelToPosition maps a linear level onto 0 to 1 across −60
 * to 0 dB, clamping at both ends. A meter's level word keeps the largest value raised since the
 * last tick. Each advance() takes that value, updates the shown level, and returns whether
 * anything visible changed. Times are tick counts multiplied by 16 ms. The output meter also holds
 * a peak marker and then fades it; the mini meter holds none.
 */
#include "channels/IntegratedOutputMeter.h"
#include "channels/MiniMeter.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct ScaleCase
{
    const char* name;
    float level;
    float position;

    friend void PrintTo (const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class MeterScale : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P (MeterScale, MapsMinusSixtyToZeroDecibelsOntoTheMeter)
{
    // For example, 0.1 is −20 dB, and (−20 + 60) / 60 gives 2/3.
    EXPECT_NEAR (AudioMeterBase::levelToPosition (GetParam().level), GetParam().position, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Levels,
                          MeterScale,
                          ::testing::Values (ScaleCase { "FullScaleAtTheTop", 1.0f, 1.0f },
                                             ScaleCase { "AboveFullScaleStaysAtTheTop", 4.0f, 1.0f },
                                             ScaleCase { "MinusTwentyDecibels", 0.1f, 2.0f / 3.0f },
                                             ScaleCase { "MinusSixtyAtTheBottom", 0.001f, 0.0f },
                                             ScaleCase { "FloorWithoutALogarithm", 0.0001f, 0.0f },
                                             ScaleCase { "Silence", 0.0f, 0.0f },
                                             ScaleCase { "NegativeInput", -0.5f, 0.0f }),
                          CaseName {});

/** The meters' timer ticks every 16 ms: times below are what a user sees on screen. */
constexpr double msPerTick = 16.0;

/** Advances the meter until `seen` holds (at most 10 s); returns how long it took. */
template <typename Seen>
double msUntil (AudioMeterBase& meter, Seen seen)
{
    // 625 ticks of 16 ms is the 10 s limit.
    for (int tick = 0; tick < 625; ++tick)
    {
        // The condition is tested before each advance, so one already true on entry returns 0 ms.
        if (seen())
            return tick * msPerTick;

        meter.advance();
    }

    ADD_FAILURE() << "not within 10 s";
    return 10000.0;
}

float shownDecibels (const AudioMeterBase& meter)
{
    // This inverts the scale back to decibels: position 2/3 reads −60 + 40 = −20 dB. Any level at
    // or below the floor reads −60.
    return -60.0f + 60.0f * AudioMeterBase::levelToPosition (meter.getDisplayLevel());
}

struct FallCase
{
    const char* name;
    float toDecibels;
    double ms;

    friend void PrintTo (const FallCase& c, std::ostream* os) { *os << c.name; }
};

class MeterFall : public ::testing::TestWithParam<FallCase>
{
};

// About 28 dB a second: quick enough to follow the music, slow enough to read.
TEST_P (MeterFall, ABlockAtMinusSixDecibelsThenSilenceFallsInTime)
{
    MiniMeter meter;
    // 0.5 is 20·log10(0.5) ≈ −6.02 dB; one advance moves it from the level word to the display.
    meter.getLevelWord().raise (0.5f);
    meter.advance();
    ASSERT_NEAR (shownDecibels (meter), -6.02f, 0.01f);

    const auto target = GetParam().toDecibels;
    const auto ms = msUntil (meter, [&]
                             { return shownDecibels (meter) <= target; });

    // 50 ms is about three ticks. The table's 10 dB in 370 ms and 20 dB in 720 ms both match the
    // stated fall rate.
    EXPECT_NEAR (ms, GetParam().ms, 50.0);
}

INSTANTIATE_TEST_SUITE_P (Ticks,
                          MeterFall,
                          ::testing::Values (FallCase { "TenDecibels", -16.0f, 370.0 },
                                             FallCase { "TwentyDecibels", -26.0f, 720.0 },
                                             FallCase { "ToTheFloor", -60.0f, 1940.0 }),
                          CaseName {});

TEST (MeterTicks, ALevelRaisedBetweenTicksIsShownOnTheNextTick)
{
    MiniMeter meter;
    meter.getLevelWord().raise (0.2f);
    meter.getLevelWord().raise (0.3f);
    meter.getLevelWord().raise (0.1f);
    meter.advance();
    // 0.3 is the largest of the three raises, so raise keeps the maximum and not the last value.
    EXPECT_EQ (meter.getDisplayLevel(), 0.3f);
    // Reading the word on a tick resets it to 0, so each block's level is shown once.
    EXPECT_EQ (meter.getLevelWord().peek(), 0.0f);
}

TEST (MeterTicks, TheOutputPeakHoldsAboutOneAndAHalfSecondsAndFadesOutInAboutHalfASecond)
{
    IntegratedOutputMeter meter;
    meter.getLevelWord().raise (0.5f);
    meter.advance();

    // The marker sits where the input peaked while the bar falls below it.
    const auto peak = AudioMeterBase::levelToPosition (0.5f);
    const auto held = [&]
    { return meter.getPeakAlpha() == 1.0f && meter.getPeakLevel() == peak; };
    ASSERT_TRUE (held());

    const auto holdMs = msUntil (meter, [&]
                                 { return ! held(); });
    // 1440 ms is 90 ticks of 16 ms.
    EXPECT_NEAR (holdMs, 1440.0, 50.0);
    // 0.05 is −26 dB, so the bar must have dropped more than 20 dB while the marker stayed at −6
    // dB.
    EXPECT_LT (meter.getDisplayLevel(), 0.5f * 0.1f) << "the bar fell well below the marker";

    // Fading: fainter at every tick, still at the peak, until it is gone.
    auto alpha = meter.getPeakAlpha();
    const auto fadeMs = msUntil (meter, [&]
                                 {
                                     if (meter.getPeakAlpha() > 0.0f)
                                     {
                                         // alpha holds the previous tick's value, so this checks
                                         // that the fade never brightens.
                                         EXPECT_LE (meter.getPeakAlpha(), alpha);
                                         EXPECT_EQ (meter.getPeakLevel(), peak);
                                     }

                                     alpha = meter.getPeakAlpha();
                                     return alpha == 0.0f; });
    // 480 ms is 30 ticks.
    EXPECT_NEAR (fadeMs, 480.0, 50.0);

    // Gone, it stays gone through more silence.
    for (int tick = 0; tick < 100; ++tick)
    {
        meter.advance();
        ASSERT_EQ (meter.getPeakAlpha(), 0.0f);
    }
}

TEST (MeterTicks, MiniMetersHoldNoPeak)
{
    MiniMeter meter;
    meter.getLevelWord().raise (0.5f);
    meter.advance();
    EXPECT_EQ (meter.getPeakLevel(), 0.0f);
    EXPECT_EQ (meter.getPeakAlpha(), 0.0f);
}

//==============================================================================
TEST (MeterRepaints, SilenceAfterTheDecayReachedTheFloorAsksForNone)
{
    MiniMeter meter;
    // Silence on a fresh meter changes nothing on screen, so the first advance asks for no
    // repaint.
    EXPECT_FALSE (meter.advance());

    meter.getLevelWord().raise (0.5f);
    EXPECT_TRUE (meter.advance());

    int ticksThatChanged = 0;
    for (int tick = 0; tick < 300; ++tick)
        ticksThatChanged += meter.advance() ? 1 : 0;

    // Fewer than 300 changing ticks means the decay stopped asking once the bar reached the floor.
    EXPECT_LT (ticksThatChanged, 300);
    for (int tick = 0; tick < 100; ++tick)
        ASSERT_FALSE (meter.advance());
}

TEST (MeterRepaints, AnUnchangedHeldPeakAsksForNoneUntilItFadesAboutOneAndAHalfSecondsLater)
{
    IntegratedOutputMeter meter;
    meter.getLevelWord().raise (0.0011f); // just above -60 dB: the bar falls to the floor within a few ticks
    for (int tick = 0; tick < 4; ++tick)
        meter.advance();
    ASSERT_EQ (AudioMeterBase::levelToPosition (meter.getDisplayLevel()), 0.0f);

    int quietTicks = 0;
    // Counts the quiet ticks until the first one that reports a change, giving up after 625 ticks
    // (10 s).
    while (! meter.advance() && quietTicks < 625)
        ++quietTicks;

    // Counted from the block, four ticks earlier; the tick that asked starts the fade.
    EXPECT_NEAR ((quietTicks + 5) * msPerTick, 1440.0 + msPerTick, 50.0);
    // An alpha below 1 shows that the change reported was the start of the fade.
    EXPECT_LT (meter.getPeakAlpha(), 1.0f);
}
} // namespace
