#pragma once

/** The one place where linear gain and decibels meet. Two floors live side by
    side on purpose: the wire (OSC replies and requests) goes down to -100 dB, the
    fader and the meters stop at -60 dB; a gain at or below a floor is silence.
*/
class GainScale final
{
public:
    static constexpr float wireFloorDb = -100.0f;
    static constexpr float faderFloorDb = -60.0f;
    static constexpr float maxGain = 10.0f;

    /** The dB an OSC reply reports: silence reads as -100. */
    static float gainToWireDb (float gain) noexcept;
    /** The gain an OSC dB request sets: -100 dB or less is silence, at most 10. */
    static float wireDbToGain (float dB) noexcept;

    /** The dB the fader shows: at least -60. */
    static float gainToFaderDb (float gain) noexcept;
    /** The gain a fader setting stands for: -60 dB or less is silence. */
    static float faderDbToGain (float dB) noexcept;

private:
    GainScale() = delete;
};
