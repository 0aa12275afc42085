#pragma once

#include "channels/AudioMeterBase.h"

#include <functional>

/** What a strip and a bridge meter share: the input they show, its selection, hover
    and clip marks, and what a click asks for: choosing the input, resetting its clip
    indicator (a click on the mark) or its menu (a right click). [message thread]
*/
class InputMeter : public AudioMeterBase
{
public:
    InputMeter (int channelIndexToShow, const juce::String& name);
    ~InputMeter() override;

    /** Changes the shown channel name (not the component's own name). */
    void setName (const juce::String& newName) override;

    int getChannelIndex() const noexcept { return channelIndex; }
    const juce::String& getChannelName() const noexcept { return channelName; }

    /** The selected input's mark; a linked pair's partner will be marked through this too. */
    void setSelected (bool shouldBeSelected);
    bool getSelected() const noexcept { return isSelected; }
    bool getHovered() const noexcept { return isHovered; }

    void setClipped (bool shouldShowClip);
    bool isClipped() const noexcept { return clipped; }

    std::function<void (int)> onClick;
    /** The clip mark was clicked: the channel's indicator is to be reset. */
    std::function<void (int)> onClipMarkClicked;
    /** A right click: the channel's menu is wanted beside this component. */
    std::function<void (int, juce::Component&)> onMenuRequested;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Both draw the scale as 24 segments, lit and coloured by the same rule, so that
        they read alike. */
    static constexpr int numSegments = 24;
    /** How many segments, from the quiet end, a meter position lights. */
    static int litSegmentsAt (float position) noexcept;
    /** The zone colour of lit segment i. */
    static juce::Colour segmentColour (int i);

protected:
    /** Where the clip mark is drawn at the current size. */
    virtual juce::Rectangle<float> getClipMarkBounds() const noexcept = 0;
    virtual void nameChanged() {}
    virtual void selectionChanged() {}

    void click();
    void requestMenu();

    const int channelIndex;
    juce::String channelName;
    bool isSelected = false;
    bool isHovered = false;
    bool clipped = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputMeter)
};
