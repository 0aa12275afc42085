#include "app/MainWindow.h"

#include "app/MainComponent.h"
#include "app/WindowPlacement.h"

namespace
{
juce::String sizeText (const juce::Component& c)
{
    return juce::String (c.getWidth()) + "x" + juce::String (c.getHeight());
}
} // namespace

MainWindow::MainWindow (const juce::String& name, juce::Colour background, bool startShown)
    : juce::DocumentWindow (name, background, juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);

    auto content = std::make_unique<MainComponent>();
    juce::Logger::writeToLog ("MainWindow: After MainComponent creation - component size: " + sizeText (*content));
    juce::Logger::writeToLog ("MainWindow: After MainComponent creation - window size: " + sizeText (*this));

    main = content.get();

#if ! JUCE_MAC
    // Linux has no system menu bar: the window shows the same menus above its content,
    // set first so that the window grows by the bar and the content stays 800 x 600.
    setMenuBar (main);
#endif

    setContentOwned (content.release(), true);
    juce::Logger::writeToLog ("MainWindow: After setContentOwned(true) - window size: " + sizeText (*this));

#if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (main);
#endif
    // Keys no child took reach the window; its shortcuts work without a focused child.
    addKeyListener (main);

    setResizable (true, true);

    if (WindowPlacement::place (*this, main->getSavedWindowBounds()))
        juce::Logger::writeToLog ("MainWindow: After restoring the last session's bounds - window size: " + sizeText (*this));
    else
        juce::Logger::writeToLog ("MainWindow: After centreWithSize - window size: " + sizeText (*this));

    setVisible (startShown);

    // Making the desktop window brought it to the front, which maps it on X11.
    if (auto* peer = getPeer(); peer != nullptr && ! startShown)
        peer->setVisible (false);

    juce::Logger::writeToLog ("MainWindow: After setVisible - window size: " + sizeText (*this));

    // The limits are the content's: the menu bar (and any frame) comes on top.
    const auto border = getContentComponentBorder();
    setResizeLimits (minimumContentWidth + border.getLeftAndRight(), minimumContentHeight + border.getTopAndBottom(), 10000, 10000);
    juce::Logger::writeToLog ("MainWindow: After setResizeLimits - final window size: " + sizeText (*this));
}

MainWindow::~MainWindow()
{
    removeKeyListener (main);
#if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (nullptr);
#else
    setMenuBar (nullptr);
#endif
}

void MainWindow::closeButtonPressed()
{
    if (onCloseButton)
    {
        onCloseButton();
        return;
    }

    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
