#pragma once

#include "audio/ClipFlags.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

/** The routing state shared by the message thread and the audio callback.
    Every field the audio thread reads is one atomic word; the setters run on
    the message thread and refuse out-of-range values, keeping the old one.
*/
class AudioRouter final
{
public:
    AudioRouter() = default;

    //==============================================================================
    /** [message thread] */
    void setSelectedInputChannel (int channel);
    void setSelectedOutputPair (int pair);
    void setGain (float newGain);

    int getSelectedInputChannel() const noexcept { return selectedInputChannel.load(); }
    int getSelectedOutputPair() const noexcept { return selectedOutputPair.load(); }
    float getGain() const noexcept { return gain.load(); }

    /** Switches the test tone on (phase restarted at 0) or off, logging the change.
        Returns the new state. [message thread]
    */
    bool toggleTestTone();
    bool isTestToneEnabled() const noexcept { return testToneEnabled.load(); }

    bool isDimmed() const noexcept { return dimmed.load(); }
    bool isMuted() const noexcept { return muted.load(); }

    /** What dim and mute leave of the signal after the gain (the test tone gets it too). [audio thread] */
    float getMonitorFactor() const noexcept
    {
        if (muted.load (std::memory_order_relaxed))
            return 0.0f;

        return dimmed.load (std::memory_order_relaxed) ? dimFactor : 1.0f;
    }

    //==============================================================================
    std::atomic<int> selectedInputChannel { -1 };
    std::atomic<int> selectedOutputPair { 0 };
    std::atomic<float> gain { 1.0f };
    std::atomic<bool> testToneEnabled { false };
    std::atomic<double> sampleRate { 44100.0 };
    const double testToneFrequency = 440.0;
    /** Written by the audio thread while the tone runs, by the message thread only
        while it is off; atomic so that the hand-over at switch-on is well defined. */
    std::atomic<double> testTonePhase { 0.0 };
    const float testToneAmplitude = 0.3f;
    /** Dim lowers the output by 20 dB. */
    static constexpr float dimFactor = 0.1f;
    std::atomic<bool> dimmed { false };
    std::atomic<bool> muted { false };
    /** The monitor section, read by the audio thread once per block. A polarity
        of true inverts that side; the trims are linear. */
    std::atomic<bool> mono { false };
    std::atomic<bool> swap { false };
    std::atomic<bool> polarityLeft { false };
    std::atomic<bool> polarityRight { false };
    std::atomic<bool> speakersB { false };
    /** Speakers B's output pair, -1 for none. */
    std::atomic<int> speakersBPair { -1 };
    std::atomic<float> trimA { 1.0f };
    std::atomic<float> trimB { 1.0f };

    /** Inputs linked with the next one, as bit i for the pair that starts at input 2i
        (from 0); only links whose two inputs the device has. */
    static constexpr int maxLinks = 64;
    std::atomic<std::uint64_t> links { 0 };

    /** The input heard on the right when `left` is selected: its partner when linked,
        else itself. [any thread] */
    int rightInputFor (int left) const noexcept
    {
        const auto linked = left >= 0 && left % 2 == 0 && left / 2 < maxLinks
                            && ((links.load (std::memory_order_relaxed) >> (left / 2)) & 1u) != 0;
        return linked ? left + 1 : left;
    }

    /** The inputs that clipped since the message thread last looked. */
    ClipFlags clipFlags;

private:
    JUCE_DECLARE_NON_COPYABLE (AudioRouter)
};
