#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MainComponent;

/** The one main window: the main component as its content, the menus above it (Linux
    has no system menu bar), opened where the session left it, never smaller than
    400 x 300 of content. */
class MainWindow final : public juce::DocumentWindow
{
public:
    /** `startShown` false keeps the window unmapped until it is shown (a session
        manager's hidden start). */
    MainWindow (const juce::String& name, juce::Colour background, bool startShown = true);
    ~MainWindow() override;

    MainComponent& getMainComponent() const noexcept { return *main; }

    void closeButtonPressed() override;
    /** In place of the quit the close button asks for; a session manager's run hides. */
    std::function<void()> onCloseButton;

    static constexpr int minimumContentWidth = 400;
    static constexpr int minimumContentHeight = 300;

private:
    MainComponent* main = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
