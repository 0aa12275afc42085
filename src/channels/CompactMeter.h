#pragma once

#include "channels/AudioMeterBase.h"

#include <functional>

/** One input in the meter bridge: a narrow vertical meter of 24 segments with the
    input's number under it and a red clip mark on top while its clip indicator is
    latched. The name shows as its tooltip. A click chooses the input for monitoring,
    a click on the mark resets the indicator, a right click (or Shift+F10) asks for
    the input's menu; Space and Return click it from the keyboard.
*/
class CompactMeter final : public AudioMeterBase
    , public juce::SettableTooltipClient
{
public:
    CompactMeter (int channelIndexToShow, const juce::String& name);

    /** Changes the shown channel name (not the component's own name). */
    void setName (const juce::String& newName) override;

    int getChannelIndex() const noexcept { return channelIndex; }
    const juce::String& getChannelName() const noexcept { return channelName; }

    /** Marked as the strips mark the selected input; a linked pair's partner will be
        marked through this too. */
    void setSelected (bool shouldBeSelected);
    bool getSelected() const noexcept { return isSelected; }

    void setClipped (bool shouldShowClip);
    bool isClipped() const noexcept { return clipped; }

    std::function<void (int)> onClick;
    /** The clip mark was clicked: the channel's indicator is to be reset. */
    std::function<void (int)> onClipMarkClicked;
    std::function<void (int, juce::Component&)> onMenuRequested;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Where the parts go in a meter of this size. */
    static juce::Rectangle<float> getPanelArea (float w, float h) noexcept;
    static juce::Rectangle<float> getBarArea (float w, float h) noexcept;
    static juce::Rectangle<float> getClipMarkArea (float w, float h) noexcept;
    static juce::Rectangle<float> getNumberArea (float w, float h) noexcept;

    static constexpr int numberHeight = 14;

private:
    juce::Rectangle<int> getChangedArea (const Shown& before, const Shown& after) const override;
    juce::Rectangle<float> getSegment (int i) const noexcept;
    void paintPanel (juce::Graphics&, float w, float h) const;
    void paintSegments (juce::Graphics&, int litCount) const;
    void paintNumber (juce::Graphics&, float w, float h) const;
    void describe();

    const int channelIndex;
    juce::String channelName;
    bool isSelected = false;
    bool isHovered = false;
    bool clipped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactMeter)
};
