#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The header's previous/next control, carrying the selected-input label. */
class TrackNavigationComponent final : public juce::Component
{
public:
    TrackNavigationComponent();

    std::function<void()> onPrevious;
    std::function<void()> onNext;

    juce::Label& getChannelLabel() noexcept { return channelLabel; }

    /** The label turns red while the selected input's clip indicator is latched, so
        the clip shows with the strips out of sight too. */
    void showClip (bool clipped);
    bool isClipShown() const noexcept { return clipShown; }
    juce::Rectangle<int> getPreviousArea() const noexcept { return previousArea; }
    juce::Rectangle<int> getNextArea() const noexcept { return nextArea; }
    bool isNextHighlighted() const noexcept { return isNextHovered; }

    /** The chevron through an area's centre; pointing left for previous. */
    static juce::Path makeChevron (juce::Rectangle<int> area, int height, bool pointsLeft);
    static float getChevronThickness (int height) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::Label channelLabel;
    juce::Rectangle<int> previousArea, nextArea;
    bool isPreviousHovered = false;
    bool isNextHovered = false;
    bool clipShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackNavigationComponent)
};
