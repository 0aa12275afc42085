#pragma once

#include "audio/AudioRouter.h"
#include "audio/ChannelMap.h"
#include "audio/LevelWord.h"
#include "audio/LinearRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The monitor section on the audio thread: the selected input (or linked pair) in
    stereo through polarity, swap, mono, the gain, the speaker set's trim, dim and
    mute onto the active speaker set's pair, with the test tone entering after the
    gain. Every change moves in a straight line over 10 ms; a new source or a new
    pair fades the old one out first and the new one in after. Works through the
    block in chunks of scratch kept here, so it allocates nothing. [audio thread]
*/
class MonitorPath final
{
public:
    MonitorPath (AudioRouter& routerToUse, const std::atomic<int>& currentOutputPairToUse) noexcept
        : router (routerToUse), currentOutputPair (currentOutputPairToUse) {}

    /** Replaces every output channel of the block: the monitored pair, the tone's
        pair, silence elsewhere. Raises `output` with the programme's left side. */
    void process (const ChannelMap& map, const juce::AudioSourceChannelInfo& info, LevelWord* output) noexcept;

    /** The buffer channels of a device output pair: a side is usable when it lies in
        the buffer, and a pair is playable when no side lies beyond it. A side the
        device does not have active is silent without muting the other. */
    struct PairInBuffer
    {
        int left = -1, right = -1;
        bool leftOk = false, rightOk = false, playable = false;
    };

    static PairInBuffer findPair (const ChannelMap&, int64_t pair, int numChannels) noexcept;

    static constexpr int chunkSize = 256;

private:
    struct Source
    {
        int left = -1, right = -1;
        bool operator== (const Source& o) const noexcept { return left == o.left && right == o.right; }
    };

    struct Destination
    {
        int64_t pair = -1;
        bool speakersB = false;
        bool operator== (const Destination& o) const noexcept { return pair == o.pair && speakersB == o.speakersB; }
    };

    /** What the message thread asks for in this block. */
    struct Wanted
    {
        Source source;
        Destination destination;
        int64_t tonePair = -1;
        bool tone = false;
    };

    Wanted readWanted() const noexcept;
    float trimOf (bool speakersB) const noexcept;
    void aimControls (const Wanted&, int length) noexcept;
    bool isSettled (const Wanted&) const noexcept;
    bool isSilent (const Source&, const ChannelMap&, int numChannels) const noexcept;

    /** One chunk: scratch filled, then written; returns the programme's sum of squares. */
    float processChunk (const Wanted&, const ChannelMap&, juce::AudioBuffer<float>&, int start, int n, int length) noexcept;
    void renderSettled (const Wanted&, const float* left, const float* right, int n) noexcept;
    /** Returns where in the chunk the destination moved, or -1. */
    int renderMoving (const Wanted&, const ChannelMap&, const juce::AudioBuffer<float>&, int start, int n, int length) noexcept;
    void renderTone (const Wanted&, int n) noexcept;
    void write (const Wanted&, const ChannelMap&, juce::AudioBuffer<float>&, Destination before, int switchAt, int start, int n) noexcept;
    float toneSample (double& phase, double increment) const noexcept;

    AudioRouter& router;
    const std::atomic<int>& currentOutputPair;

    bool started = false;
    Source source;
    Destination destination;
    LinearRamp sourceLevel, destinationLevel;
    LinearRamp polarityLeft, polarityRight, swap, mono, gain, trim, monitor;
    /** The tone's phase while a block runs. */
    double tonePhase = 0.0, toneIncrement = 0.0;

    std::array<float, chunkSize> outLeft {}, outRight {}, toneOut {}, toneFactor {};

    JUCE_DECLARE_NON_COPYABLE (MonitorPath)
};
