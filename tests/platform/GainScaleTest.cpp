/*
 * Checks GainScale's four conversions between linear gain and dB, on the wire scale and on the
 * fader scale. Each row must match exactly unless it gives a tolerance.
 */
#include "platform/GainScale.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct ConversionCase
{
    const char* name;
    std::function<float (float)> convert;
    float input;
    float expected;
    float tolerance = 0.0f;
};

class GainConversions : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P (GainConversions, KeepTheirFloorsAndLimits)
{
    const auto& c = GetParam();

    // Zero tolerance means exact equality, which the floor and limit rows use. Computed values
    // such as 20·log10(10) use EXPECT_NEAR.
    if (c.tolerance == 0.0f)
        EXPECT_EQ (c.convert (c.input), c.expected);
    else
        EXPECT_NEAR (c.convert (c.input), c.expected, c.tolerance);
}

const auto toWire = [] (float g)
{ return GainScale::gainToWireDb (g); };
const auto fromWire = [] (float d)
{ return GainScale::wireDbToGain (d); };
const auto toFader = [] (float g)
{ return GainScale::gainToFaderDb (g); };
const auto fromFader = [] (float d)
{ return GainScale::faderDbToGain (d); };

// The two scales floor differently. On the wire, 0 gives -100 but 1e-6 gives 20·log10(1e-6) =
// -120, and anything above 20 dB reads back capped at a gain of 10. On the fader, gains map no
// lower than -60, anything at or below -60 reads back as silence, and 12 dB gives 10^(12/20) ≈
// 3.981.
INSTANTIATE_TEST_SUITE_P (
    Rows,
    GainConversions,
    ::testing::Values (
        ConversionCase { "WireSilenceIsMinusHundred", toWire, 0.0f, -100.0f },
        ConversionCase { "WireTinyGainIsNotFloored", toWire, 1.0e-6f, -120.0f, 1.0e-3f },
        ConversionCase { "WireUnity", toWire, 1.0f, 0.0f },
        ConversionCase { "WireTen", toWire, 10.0f, 20.0f, 1.0e-5f },
        ConversionCase { "WireFloorIsSilence", fromWire, -100.0f, 0.0f },
        ConversionCase { "WireJustAboveTheFloor", fromWire, -99.0f, 1.122e-5f, 1.0e-7f },
        ConversionCase { "WireTopIsTen", fromWire, 20.0f, 10.0f },
        ConversionCase { "WireBeyondTheTopStaysTen", fromWire, 26.0f, 10.0f },
        ConversionCase { "FaderSilenceIsMinusSixty", toFader, 0.0f, -60.0f },
        ConversionCase { "FaderTinyGainIsFloored", toFader, 1.0e-6f, -60.0f },
        ConversionCase { "FaderUnity", toFader, 1.0f, 0.0f },
        ConversionCase { "FaderFloorIsSilence", fromFader, -60.0f, 0.0f },
        ConversionCase { "FaderBelowTheFloorIsSilence", fromFader, -75.0f, 0.0f },
        ConversionCase { "FaderZeroIsUnity", fromFader, 0.0f, 1.0f, 1.0e-6f },
        ConversionCase { "FaderTwelve", fromFader, 12.0f, 3.981f, 1.0e-3f }),
    CaseName {});
} // namespace
