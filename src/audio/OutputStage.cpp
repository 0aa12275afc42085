#include "audio/OutputStage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

float OutputStage::limit (float sample) noexcept
{
    // Tested on the bits, so that no compiler setting can assume values finite.
    std::uint32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    const auto finite = (bits & 0x7f800000u) != 0x7f800000u;
    const auto x = finite ? sample : 0.0f;
    return std::min (std::max (x, -1.0f), 1.0f);
}

void OutputStage::apply (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = limit (samples[i]);
}
