#pragma once

#include "audio/LevelWord.h"
#include "channels/MeterClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What every meter shares: the level word the audio callback raises, and a
    16 ms step, run by the meters' shared clock, that takes it, lets the shown
    level fall back and keeps a peak marker.

    A tick asks for a repaint only when what the meter shows changed (its position
    on the scale or its peak marker), and only of the part of it that changed, so a
    silent window costs no painting.
*/
class AudioMeterBase : public juce::Component
{
public:
    AudioMeterBase();
    ~AudioMeterBase() override;

    /** The word to hand to the audio callback. */
    LevelWord& getLevelWord() noexcept { return level; }

    /** Linear amplitude to the meter scale: -60 dB at 0, 0 dB at 1. */
    static float levelToPosition (float v) noexcept;

    /** One 16 ms step. Returns whether what the meter shows changed. [message thread] */
    bool advance() noexcept;

    /** One 16 ms step, as the clock runs it. Returns the area to repaint, empty
        when nothing visible changed. [message thread] */
    juce::Rectangle<int> tick();

    float getDisplayLevel() const noexcept { return displayLevel; }
    float getPeakLevel() const noexcept { return peakLevel; }
    float getPeakAlpha() const noexcept { return peakAlpha; }
    int getPeakHoldCounter() const noexcept { return peakHoldCounter; }
    int getPeakFadeCounter() const noexcept { return peakFadeCounter; }

protected:
    /** What a repaint shows: the position on the scale and the peak marker. */
    struct Shown
    {
        float position = 0.0f;
        float peakLevel = 0.0f;
        float peakAlpha = 0.0f;
    };

    /** The part of the meter that looks different after going from one shown state
        to the other; empty when nothing visible changed. The whole meter by default. */
    virtual juce::Rectangle<int> getChangedArea (const Shown& before, const Shown& after) const;

    void setPeakHoldEnabled (bool shouldHold) noexcept { peakHoldEnabled = shouldHold; }
    bool isPeakShown() const noexcept;

    LevelWord level;
    float displayLevel = 0.0f;
    bool peakHoldEnabled = false;
    float peakLevel = 0.0f;
    int peakHoldCounter = 0;
    int peakFadeCounter = 0;
    float peakAlpha = 0.0f;

private:
    // What the last tick asked to show.
    Shown shown;
    juce::SharedResourcePointer<MeterClock> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioMeterBase)
};
