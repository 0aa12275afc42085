#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** An in-window overlay: it dims the whole window and shows a rounded content box
    in the middle; clicks become a close request or a content click.
*/
class ModalBase : public juce::Component
{
public:
    ModalBase();
    ~ModalBase() override = default;

    std::function<void()> onClose;
    /** A click outside the box while clicks do not close the overlay. */
    std::function<void()> onBackgroundClick;

    void setClosesOnClick (bool shouldClose) noexcept { closesOnClick = shouldClose; }
    juce::Rectangle<int> getContentBounds() const noexcept { return contentBounds; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    virtual int getContentWidth() const = 0;
    virtual int getContentHeight() const = 0;
    virtual void paintContent (juce::Graphics&, juce::Rectangle<int> content) = 0;
    virtual void resizeContent (juce::Rectangle<int> content) = 0;
    virtual void handleContentClick (const juce::MouseEvent&);

    /** Shows a centred label that lets clicks through to the overlay. */
    void addLabel (juce::Label&, const juce::String& text, juce::Font, juce::Colour);

private:
    bool closesOnClick = true;
    juce::Rectangle<int> contentBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalBase)
};
