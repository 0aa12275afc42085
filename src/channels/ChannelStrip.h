#pragma once

#include "channels/AudioMeterBase.h"

#include <functional>

/** The tile of one input channel: its number and name, a 24-segment meter, a
    red clip mark while its clip indicator is latched, and a click that chooses it
    for monitoring (a click on the mark resets the indicator instead, a right click
    asks for the channel's menu).
*/
class ChannelStrip final : public AudioMeterBase
{
public:
    ChannelStrip (int channelIndexToShow, const juce::String& name);

    /** Changes the shown channel name (not the component's own name). */
    void setName (const juce::String& newName) override;

    int getChannelIndex() const noexcept { return channelIndex; }
    const juce::String& getChannelName() const noexcept { return channelName; }

    void setSelected (bool shouldBeSelected);
    bool getSelected() const noexcept { return isSelected; }
    bool getHovered() const noexcept { return isHovered; }

    /** The cached selection glow, rendered again only after a selection or size change. */
    const juce::Image& getGlowImage() const noexcept { return glowImage; }

    void setClipped (bool shouldShowClip);
    bool isClipped() const noexcept { return clipped; }

    std::function<void (int)> onClick;
    /** The clip mark was clicked: the channel's indicator is to be reset. */
    std::function<void (int)> onClipMarkClicked;
    /** A right click: the channel's menu is wanted. */
    std::function<void (int, juce::Component&)> onMenuRequested;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Where the label and the meter frame go in a strip of this size. */
    static juce::Rectangle<float> getLabelArea (float w, float h) noexcept;
    static juce::Rectangle<float> getMeterFrame (float w, float h) noexcept;
    static juce::Rectangle<float> getClipMarkArea (float w, float h) noexcept;

    /** The part of the meter frame that the segments and their glow take, which
        ticks repaint; empty when the strip is too small for segments. */
    static juce::Rectangle<int> getSegmentArea (int w, int h) noexcept;

private:
    juce::Rectangle<int> getChangedArea (const Shown& before, const Shown& after) const override;
    void paintBackground (juce::Graphics&, float w, float h) const;
    void paintLabel (juce::Graphics&, float w, float h) const;
    void paintMeterFrame (juce::Graphics&, float w, float h) const;
    void paintSegments (juce::Graphics&, float w, float h, int litCount) const;
    void paintClipMark (juce::Graphics&, float w, float h) const;
    /** The ring lies outside the segments: a tick's repaint leaves it out. */
    void paintSelectionGlow (juce::Graphics&, float w, float h, bool withRing);
    void renderGlowImage();

    const int channelIndex;
    juce::String channelName;
    bool isSelected = false;
    bool isHovered = false;
    bool clipped = false;
    juce::Image glowImage;
    bool glowNeedsUpdate = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelStrip)
};
