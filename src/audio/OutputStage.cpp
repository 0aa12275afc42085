#include "audio/OutputStage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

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
    int i = 0;

#if defined(__SSE2__)
    // Every output channel of every block passes here: four at a time, the same
    // test on the bits (a non-finite sample has every exponent bit set).
    const auto exponent = _mm_set1_epi32 (0x7f800000);
    const auto lowest = _mm_set1_ps (-1.0f);
    const auto highest = _mm_set1_ps (1.0f);

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto x = _mm_loadu_ps (samples + i);
        const auto nonFinite = _mm_cmpeq_epi32 (_mm_and_si128 (_mm_castps_si128 (x), exponent), exponent);
        const auto finite = _mm_andnot_ps (_mm_castsi128_ps (nonFinite), x);
        _mm_storeu_ps (samples + i, _mm_min_ps (_mm_max_ps (finite, lowest), highest));
    }
#endif

    for (; i < numSamples; ++i)
        samples[i] = limit (samples[i]);
}
