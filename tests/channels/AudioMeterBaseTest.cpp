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

TEST (MeterTicks, ABlockThenSilenceDecaysByFivePercentPerTick)
{
    MiniMeter meter;
    meter.getLevelWord().raise (0.5f);

    meter.advance();
    EXPECT_EQ (meter.getDisplayLevel(), 0.5f);
    meter.advance();
    EXPECT_FLOAT_EQ (meter.getDisplayLevel(), 0.475f);

    auto expected = 0.475f;
    for (int tick = 3; tick <= 40; ++tick)
    {
        meter.advance();
        expected *= 0.95f;
        ASSERT_EQ (meter.getDisplayLevel(), expected) << "tick " << tick;
    }
}

TEST (MeterTicks, ALevelRaisedBetweenTicksIsShownOnTheNextTick)
{
    MiniMeter meter;
    meter.getLevelWord().raise (0.2f);
    meter.getLevelWord().raise (0.3f);
    meter.getLevelWord().raise (0.1f);
    meter.advance();
    EXPECT_EQ (meter.getDisplayLevel(), 0.3f);
    EXPECT_EQ (meter.getLevelWord().peek(), 0.0f);
}

TEST (MeterTicks, TheOutputPeakIsHeldNinetyTicksFadesInThirtyStepsThenDrops)
{
    IntegratedOutputMeter meter;
    meter.getLevelWord().raise (0.5f);
    meter.advance();

    const auto peak = AudioMeterBase::levelToPosition (0.5f);
    EXPECT_EQ (meter.getPeakLevel(), peak);
    EXPECT_EQ (meter.getPeakAlpha(), 1.0f);
    EXPECT_EQ (meter.getPeakHoldCounter(), 90);

    for (int tick = 0; tick < 90; ++tick)
    {
        meter.advance();
        ASSERT_EQ (meter.getPeakAlpha(), 1.0f);
        ASSERT_EQ (meter.getPeakLevel(), peak);
    }

    EXPECT_EQ (meter.getPeakHoldCounter(), 0);

    for (int step = 1; step <= 30; ++step)
    {
        meter.advance();
        ASSERT_FLOAT_EQ (meter.getPeakAlpha(), 1.0f - (float) step / 30.0f) << "step " << step;
        ASSERT_EQ (meter.getPeakLevel(), peak);
    }

    meter.advance();
    EXPECT_EQ (meter.getPeakAlpha(), 0.0f);
    EXPECT_EQ (meter.getPeakLevel(), AudioMeterBase::levelToPosition (meter.getDisplayLevel()));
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
    EXPECT_FALSE (meter.advance());

    meter.getLevelWord().raise (0.5f);
    EXPECT_TRUE (meter.advance());

    int ticksThatChanged = 0;
    for (int tick = 0; tick < 300; ++tick)
        ticksThatChanged += meter.advance() ? 1 : 0;

    EXPECT_LT (ticksThatChanged, 300);
    for (int tick = 0; tick < 100; ++tick)
        ASSERT_FALSE (meter.advance());
}

TEST (MeterRepaints, AnUnchangedHeldPeakAsksForNoneUntilItFades)
{
    IntegratedOutputMeter meter;
    meter.getLevelWord().raise (0.0011f); // just above -60 dB: the bar falls to the floor within a few ticks
    for (int tick = 0; tick < 4; ++tick)
        meter.advance();
    ASSERT_EQ (AudioMeterBase::levelToPosition (meter.getDisplayLevel()), 0.0f);

    while (meter.getPeakHoldCounter() > 0)
        ASSERT_FALSE (meter.advance());

    EXPECT_TRUE (meter.advance()); // the fade starts
}
} // namespace
