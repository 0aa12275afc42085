#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The tooltips of everything inside an area. The tooltip window exists only while
    the pointer is over a part that has a tooltip: it asks X where the pointer is
    about ten times a second, which is wasted anywhere else. [message thread]
*/
class HoverTooltips final : private juce::MouseListener
{
public:
    explicit HoverTooltips (juce::Component& areaToWatch, int delayMs = 500);
    ~HoverTooltips() override;

    /** Whether the tooltip window exists now. */
    bool isActive() const noexcept { return window != nullptr; }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void update();

    juce::Component& area;
    const int delayMs;
    std::unique_ptr<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE (HoverTooltips)
};
