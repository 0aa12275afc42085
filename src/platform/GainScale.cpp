/*
 * Converts between linear gain and dB using 20·log10. Zero gain maps to the floor; for example,
 * gain 1 is 0 dB.
 */
#include "platform/GainScale.h"

#include <algorithm>
#include <cmath>

float GainScale::gainToWireDb (float gain) noexcept
{
    return gain > 0.0f ? 20.0f * std::log10 (gain) : wireFloorDb;
}

float GainScale::wireDbToGain (float dB) noexcept
{
    // Example: 20 dB gives gain 10; 40 dB would give 100 but is capped at maxGain, 10.
    return dB <= wireFloorDb ? 0.0f : (float) std::min ((double) maxGain, std::pow (10.0, (double) dB / 20.0));
}

float GainScale::gainToFaderDb (float gain) noexcept
{
    return gain > 0.0f ? std::max (faderFloorDb, 20.0f * std::log10 (gain)) : faderFloorDb;
}

float GainScale::faderDbToGain (float dB) noexcept
{
    return dB <= faderFloorDb ? 0.0f : std::pow (10.0f, dB / 20.0f);
}
