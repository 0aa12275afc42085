#pragma once

#include "channels/AudioMeterBase.h"

#include <functional>

/** The output meter of the Output tab: a gain column with its marker, 12 level
    segments with a held peak, and a dB scale. It is also the gain control.
*/
class IntegratedOutputMeter final : public AudioMeterBase
{
public:
    IntegratedOutputMeter();

    /** Stores dB limited to -60 ... +12 without calling onGainChanged. */
    void setGainDb (float dB);
    float getGainDb() const noexcept { return gainDb; }

    /** The stored reference level, marked beside the fader (limited to its range). */
    void setReferenceDb (float dB);
    float getReferenceDb() const noexcept { return referenceDb; }

    /** Called with the new gain in dB when the user sets it by mouse. */
    std::function<void (float)> onGainChanged;

    juce::Rectangle<int> getFaderArea() const noexcept { return faderArea; }
    juce::Rectangle<int> getMeterArea() const noexcept { return meterArea; }
    juce::Rectangle<int> getScaleArea() const noexcept { return scaleArea; }
    bool isDraggingGain() const noexcept { return isDragging; }
    bool isHoveringFader() const noexcept { return isHovering; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Rectangle<int> getChangedArea (const Shown& before, const Shown& after) const override;
    juce::Rectangle<float> getSegmentBounds (int k) const noexcept;
    void setGainFromY (int y);
    void paintGainMarker (juce::Graphics&) const;
    void paintReferenceMark (juce::Graphics&) const;
    void paintSegments (juce::Graphics&) const;
    void paintPeakMarker (juce::Graphics&) const;
    void paintScale (juce::Graphics&) const;

    juce::Rectangle<int> faderArea, meterArea, scaleArea;
    float gainDb = 0.0f;
    float referenceDb = 0.0f;
    bool isDragging = false;
    bool isHovering = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntegratedOutputMeter)
};
