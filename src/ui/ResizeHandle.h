#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The thin strip on a panel's inner edge that resizes it by dragging. */
class ResizeHandle final : public juce::Component
{
public:
    ResizeHandle() = default;

    /** Called with each drag step's pixel delta along the drag axis (incremental). */
    std::function<void (int)> onDrag;

    void setVertical (bool shouldBeVertical) noexcept { isVertical = shouldBeVertical; }
    bool getHovered() const noexcept { return isHovered; }

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    int axisPosition (const juce::MouseEvent&) const;

    bool isVertical = false;
    bool isHovered = false;
    int lastDragPosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeHandle)
};
