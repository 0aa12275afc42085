#pragma once

#include "audio/AudioRouter.h"
#include "audio/LevelTargetExchange.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The monitor's signal path for one block: input levels, routing of the
    selected channel to the output pair at the gain, the output level and the
    test tone. Allocates nothing and takes no lock. [audio thread]
*/
class AudioBlockProcessor final
{
public:
    AudioBlockProcessor (AudioRouter& routerToUse,
                         const std::atomic<int>& currentOutputPairToUse,
                         LevelTargetExchange& levelTargetsToUse) noexcept;

    void process (const juce::AudioSourceChannelInfo& info) noexcept;

    /** Root mean square of the samples, summed in order in single precision;
        NaN for an empty block. */
    static float computeRms (const float* samples, int numSamples) noexcept;

private:
    void raiseInputLevels (const LevelTargets&, const juce::AudioSourceChannelInfo&) noexcept;
    void route (const juce::AudioSourceChannelInfo&) noexcept;
    void raiseOutputLevel (const LevelTargets&, const juce::AudioSourceChannelInfo&) noexcept;
    void writeTestTone (const juce::AudioSourceChannelInfo&) noexcept;

    AudioRouter& router;
    const std::atomic<int>& currentOutputPair;
    LevelTargetExchange& levelTargets;

    JUCE_DECLARE_NON_COPYABLE (AudioBlockProcessor)
};
