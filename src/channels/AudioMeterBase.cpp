/*
 * Registers each meter with the shared clock while it lives; on each tick, advance takes the level
 * the audio side raised, steps the falling level and the peak marker, and tick turns a change into
 * the area to repaint.
 */
#include "channels/AudioMeterBase.h"

#include <cmath>

AudioMeterBase::AudioMeterBase()
{
    clock->add (*this);
}

AudioMeterBase::~AudioMeterBase()
{
    clock->remove (*this);
}

float AudioMeterBase::levelToPosition (float v) noexcept
{
    auto db = -100.0f;

    if (v > 0.0001f)
        db = juce::jmax (-100.0f, 20.0f * std::log10 (v));

    // Example: v = 0.1 is -20 dB and gives (-20 + 60) / 60, about 0.67; v at or below 0.0001
    // becomes -100 dB and clamps to 0.
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f);
}

bool AudioMeterBase::isPeakShown() const noexcept
{
    return peakHoldEnabled && peakAlpha > 0.01f && peakLevel > 0.01f;
}

bool AudioMeterBase::advance() noexcept
{
    const auto v = level.take();
    // Rises at once to a louder level and otherwise loses 5% per step.
    displayLevel = displayLevel < v ? v : 0.95f * displayLevel;
    const auto position = levelToPosition (displayLevel);

    if (peakHoldEnabled)
    {
        // A new peak is held 90 steps, about 1.44 s at 16 ms, then fades over 30 steps before it
        // drops to the current position.
        if (position > peakLevel)
        {
            peakLevel = position;
            peakHoldCounter = 90;
            peakFadeCounter = 0;
            peakAlpha = 1.0f;
        }
        else if (peakHoldCounter > 0)
        {
            --peakHoldCounter;
        }
        else if (peakFadeCounter > 29)
        {
            peakLevel = position;
            peakAlpha = 0.0f;
        }
        else
        {
            ++peakFadeCounter;
            peakAlpha = 1.0f - (float) peakFadeCounter / 30.0f;
        }
    }

    const auto peakShown = isPeakShown();
    const auto newPeakLevel = peakShown ? peakLevel : 0.0f;
    const auto newPeakAlpha = peakShown ? peakAlpha : 0.0f;

    // An unchanged meter returns false, so tick asks for no repaint.
    if (position == shown.position && newPeakLevel == shown.peakLevel && newPeakAlpha == shown.peakAlpha)
        return false;

    shown = { position, newPeakLevel, newPeakAlpha };
    return true;
}

juce::Rectangle<int> AudioMeterBase::tick()
{
    const auto before = shown;

    if (! advance())
        return {};

    // The changed area is clipped to the meter's own bounds.
    return getChangedArea (before, shown).getIntersection (getLocalBounds());
}

juce::Rectangle<int> AudioMeterBase::getChangedArea (const Shown&, const Shown&) const
{
    return getLocalBounds();
}
