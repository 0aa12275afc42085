#pragma once

#include "channels/AudioMeterBase.h"

/** The small horizontal bar of a track-list row. */
class MiniMeter final : public AudioMeterBase
{
public:
    MiniMeter() = default;

    void paint (juce::Graphics&) override;

    /** The bar's colour at a meter-scale position. */
    static juce::Colour colourForPosition (float position);

private:
    juce::Rectangle<int> getChangedArea (const Shown& before, const Shown& after) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniMeter)
};
