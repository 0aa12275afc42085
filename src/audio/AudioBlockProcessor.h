#pragma once

#include "audio/AudioRouter.h"
#include "audio/ChannelMap.h"
#include "audio/LevelTargetExchange.h"
#include "audio/MonitorPath.h"
#include "audio/OutputStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>

/** The monitor's signal path for one block: input levels and clips, the monitor
    section (see MonitorPath) with the output level and the test tone, then the
    output stage. Channels are device channels, found in the buffer through the
    channel map. Allocates nothing and takes no lock. [audio thread]
*/
class AudioBlockProcessor final
{
public:
    using ChannelMapExchange = SnapshotExchange<ChannelMap>;

    AudioBlockProcessor (AudioRouter& routerToUse,
                         const std::atomic<int>& currentOutputPairToUse,
                         LevelTargetExchange& levelTargetsToUse,
                         ChannelMapExchange& channelMapsToUse) noexcept;

    void process (const juce::AudioSourceChannelInfo& info) noexcept;

    /** Blocks the device has asked for so far: shows on the message thread that it runs. */
    std::uint64_t getBlocksProcessed() const noexcept { return blocksProcessed.load (std::memory_order_relaxed); }

    /** Root mean square of the samples, summed in order in single precision;
        NaN for an empty block. */
    static float computeRms (const float* samples, int numSamples) noexcept;
    /** The largest absolute sample value; 0 for an empty block. */
    static float computePeak (const float* samples, int numSamples) noexcept;

    /** Called between the routing and the output stage, for tests that change the
        routing state there; empty in the app. [audio thread] */
    std::function<void()> onBeforeOutputStage;

private:
    void raiseInputLevels (const LevelTargets&, const ChannelMap&, const juce::AudioSourceChannelInfo&) noexcept;

    /** Runs the output stage over every channel of the buffer. */
    void limitOutputs (const juce::AudioSourceChannelInfo&) noexcept;

    AudioRouter& router;
    MonitorPath monitorPath;
    LevelTargetExchange& levelTargets;
    ChannelMapExchange& channelMaps;
    std::atomic<std::uint64_t> blocksProcessed { 0 };

    JUCE_DECLARE_NON_COPYABLE (AudioBlockProcessor)
};
