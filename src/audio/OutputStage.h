#pragma once

/** The callback's last stage: what leaves the app is always playable. Non-finite
    samples become silence and every sample is limited to full scale (-1 to +1).
    The framework's vector clip is not used: it turns NaN into full-scale DC on
    SSE and keeps it on its scalar tail. [audio thread]
*/
class OutputStage final
{
public:
    static void apply (float* samples, int numSamples) noexcept;

    /** One sample as apply() leaves it. */
    static float limit (float sample) noexcept;

private:
    OutputStage() = delete;
};
