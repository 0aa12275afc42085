/*
 * Turns the window bounds saved in AppConfig into a placement on a screen that is present now, and
 * records the bounds again when they change. getSaved reads them, fitOnScreen shrinks and moves
 * them into a screen area, place applies them or centres the window, and capture writes them back.
 */
#include "app/WindowPlacement.h"

juce::Rectangle<int> WindowPlacement::getSaved (const AppConfig& config)
{
    const juce::Rectangle<int> saved { config.windowX, config.windowY, config.windowWidth, config.windowHeight };
    // Zero width or height, as in a config that never held bounds, counts as no saved bounds.
    return saved.isEmpty() ? juce::Rectangle<int>() : saved;
}

juce::Rectangle<int> WindowPlacement::fitOnScreen (juce::Rectangle<int> saved, juce::Rectangle<int> screenArea)
{
    if (saved.isEmpty() || screenArea.isEmpty())
        return saved;

    // The rectangle is shrunk first and then moved. Saved bounds of 800x600 at x 2500, on an area
    // of 1920x1040 at the origin, keep their size and move to x 1120.
    return saved.withSize (juce::jmin (saved.getWidth(), screenArea.getWidth()),
                           juce::jmin (saved.getHeight(), screenArea.getHeight()))
        .constrainedWithin (screenArea);
}

bool WindowPlacement::place (juce::ResizableWindow& window, juce::Rectangle<int> saved)
{
    if (saved.isEmpty())
    {
        window.centreWithSize (window.getWidth(), window.getHeight());
        return false;
    }

    // A screen unplugged since the last run: the window comes back on one that is there.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (saved);

    // The primary display is the fallback. If that is missing too, the raw bounds are used
    // unchanged.
    if (display == nullptr)
        display = displays.getPrimaryDisplay();

    window.setBounds (display != nullptr ? fitOnScreen (saved, display->userArea) : saved);
    return true;
}

bool WindowPlacement::capture (const juce::Component& content, AppConfig& config)
{
    const auto* window = dynamic_cast<const juce::ResizableWindow*> (content.getTopLevelComponent());

    // Visibility is recorded even while the window is minimised or full screen, although its
    // bounds are not.
    if (window != nullptr && window->isOnDesktop())
        config.windowShown = window->isVisible();

    if (window == nullptr || ! window->isOnDesktop() || window->isMinimised() || window->isFullScreen())
        return false;

    const auto bounds = window->getBounds();

    // Returns false when nothing changed, so the caller can skip saving.
    if (bounds.isEmpty() || bounds == getSaved (config))
        return false;

    config.windowX = bounds.getX();
    config.windowY = bounds.getY();
    config.windowWidth = bounds.getWidth();
    config.windowHeight = bounds.getHeight();
    return true;
}
