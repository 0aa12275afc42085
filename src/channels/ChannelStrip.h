#pragma once

#include "channels/InputMeter.h"
#include "channels/SegmentPictures.h"

/** The tile of one input channel: its number and name, a 24-segment meter, a
    red clip mark while its clip indicator is latched, and a click that chooses it
    for monitoring (a click on the mark resets the indicator instead, a right click
    asks for the channel's menu).
*/
class ChannelStrip final : public InputMeter
{
public:
    ChannelStrip (int channelIndexToShow, const juce::String& name);

    /** The cached selection glow, rendered again only after a selection or size change. */
    const juce::Image& getGlowImage() const noexcept { return glowImage; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Where the label and the meter frame go in a strip of this size. */
    static juce::Rectangle<float> getLabelArea (float w, float h) noexcept;
    static juce::Rectangle<float> getMeterFrame (float w, float h) noexcept;
    static juce::Rectangle<float> getClipMarkArea (float w, float h) noexcept;

    /** The part of the meter frame that the segments and their glow take, which
        ticks repaint; empty when the strip is too small for segments. */
    static juce::Rectangle<int> getSegmentArea (int w, int h) noexcept;

private:
    juce::Rectangle<float> getClipMarkBounds() const noexcept override { return getClipMarkArea ((float) getWidth(), (float) getHeight()); }
    void selectionChanged() override
    {
        glowNeedsUpdate = true;
        pictures.clear();
    }
    juce::Rectangle<int> getChangedArea (const Shown& before, const Shown& after) const override;
    void paintBackground (juce::Graphics&, float w, float h) const;
    void paintLabel (juce::Graphics&, float w, float h) const;
    void paintMeterFrame (juce::Graphics&, float w, float h) const;
    void paintSegments (juce::Graphics&, float w, float h, int litCount) const;
    void paintClipMark (juce::Graphics&, float w, float h) const;
    /** The ring lies outside the segments: a tick's repaint leaves it out. */
    void paintSelectionGlow (juce::Graphics&, float w, float h, bool withRing);
    void renderGlowImage();
    /** What a tick repaints: the frame's fill under the segments, the segments and the glow over them. */
    void paintSegmentArea (juce::Graphics&, float w, float h, int litCount);

    juce::Image glowImage;
    SegmentPictures pictures;
    bool glowNeedsUpdate = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelStrip)
};
