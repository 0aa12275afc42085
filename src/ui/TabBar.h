#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The row (or, on a side panel, the column) of tab buttons of a panel. */
class TabBar final : public juce::Component
{
public:
    struct TabButton
    {
        juce::String id;
        juce::String title;
        juce::Rectangle<int> bounds;
        bool isActive = false;
        bool isHovered = false;
    };

    TabBar() = default;

    /** Called with the id of a pressed tab that is not active. */
    std::function<void (const juce::String&)> onTabSelected;

    void setVertical (bool shouldBeVertical) noexcept { isVertical = shouldBeVertical; }
    void setActionButton (juce::Component* newButton);
    juce::Component* getActionButton() const noexcept { return actionButton; }

    juce::Array<TabButton>& getButtons() noexcept { return buttons; }
    const juce::Array<TabButton>& getButtons() const noexcept { return buttons; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::Component* actionButton = nullptr;
    bool isVertical = false;
    juce::Array<TabButton> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabBar)
};
