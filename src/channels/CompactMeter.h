#pragma once

#include "channels/InputMeter.h"

/** One input in the meter bridge: a narrow vertical meter of 24 segments with the
    input's number under it and a red clip mark on top while its clip indicator is
    latched. The name shows as its tooltip. A click chooses the input for monitoring,
    a click on the mark resets the indicator, a right click (or Shift+F10) asks for
    the input's menu; Space and Return click it from the keyboard.
*/
class CompactMeter final : public InputMeter
    , public juce::SettableTooltipClient
{
public:
    CompactMeter (int channelIndexToShow, const juce::String& name);

    //==============================================================================
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

    /** Where the parts go in a meter of this size. */
    static juce::Rectangle<float> getPanelArea (float w, float h) noexcept;
    static juce::Rectangle<float> getBarArea (float w, float h) noexcept;
    static juce::Rectangle<float> getClipMarkArea (float w, float h) noexcept;
    static juce::Rectangle<float> getNumberArea (float w, float h) noexcept;

    static constexpr int numberHeight = 14;

private:
    juce::Rectangle<float> getClipMarkBounds() const noexcept override { return getClipMarkArea ((float) getWidth(), (float) getHeight()); }
    void nameChanged() override { describe(); }
    juce::Rectangle<int> getChangedArea (const Shown& before, const Shown& after) const override;
    juce::Rectangle<float> getSegment (int i) const noexcept;
    void paintPanel (juce::Graphics&, float w, float h) const;
    void paintSegments (juce::Graphics&, int litCount) const;
    void paintNumber (juce::Graphics&, float w, float h) const;
    void describe();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactMeter)
};
