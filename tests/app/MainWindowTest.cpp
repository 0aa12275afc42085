// The real main window as the application builds it: its size limits, where it
// opens, what the session keeps of it, and the look of its menus and alerts.

#include "app/MainWindow.h"
#include "app/MainComponent.h"
#include "look/ColorScheme.h"
#include "look/DefaultLookAndFeel.h"
#include "platform/LogsFolder.h"
#include "support/CaseName.h"
#include "support/ComponentProbe.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** The application's order: the default look-and-feel, then the window; a session
    file with the given attributes, or none (a first start). */
struct AppWindow
{
    explicit AppWindow (const juce::String& sessionAttributes = {})
    {
        // JACK_DEFAULT_SERVER names a server that no test starts, so a JACK backend finds none to
        // use.
        setenv ("JACK_DEFAULT_SERVER", "corvane-unit-tests-no-server", 1);
        LogsFolder::get().deleteRecursively();
        const auto session = AppConfig::getDefaultConfigFile();
        session.deleteFile();

        if (sessionAttributes.isNotEmpty())
            session.replaceWithText ("<AudioCorvaneConfig " + sessionAttributes + "/>");

        // The window is created after the look-and-feel member, as in the application's order.
        window = std::make_unique<MainWindow> ("Audio Corvane", juce::Colours::black);
        pumpMessages (100);
    }

    // Destroying the window runs its shut-down, which may write the session, so the file is
    // deleted only afterwards.
    ~AppWindow()
    {
        window.reset();
        AppConfig::getDefaultConfigFile().deleteFile();
    }

    juce::Component& content() const { return *window->getContentComponent(); }
    juce::Rectangle<int> screen() const { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea; }

    /** What the window's debug log holds so far. */
    juce::String log() const
    {
        juce::String text;
        for (const auto& file : LogsFolder::get().findChildFiles (juce::File::findFiles, false, "debug*.log"))
            text << file.loadFileAsString();
        return text;
    }

    // Declared before window, so it is constructed before the window and destroyed after it.
    DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<MainWindow> window;
};

TEST (AppWindowPlacement, AFirstStartOpensEightHundredBySixHundredCentred)
{
    AppWindow w;
    EXPECT_EQ (w.content().getWidth(), 800);
    EXPECT_EQ (w.content().getHeight(), 600);
    EXPECT_EQ (w.window->getBounds().getCentre(), w.screen().getCentre());
    EXPECT_TRUE (w.log().contains ("App started - first start, default settings"));
    EXPECT_FALSE (w.log().contains ("App started - configuration restored from last session"));
}

TEST (AppWindowPlacement, TheContentNeverShrinksBelowFourHundredByThreeHundred)
{
    AppWindow w;
    ASSERT_NE (w.window->getMenuBarComponent(), nullptr);

    // Asking for 50 by 50 yields content clamped to 400 by 300; the window itself is taller
    // because the menu bar sits above the content.
    w.window->setBoundsConstrained ({ 100, 100, 50, 50 });
    EXPECT_EQ (w.content().getWidth(), 400);
    EXPECT_EQ (w.content().getHeight(), 300);
    EXPECT_GT (w.window->getHeight(), 300); // the menu bar comes on top
}

struct SavedBoundsCase
{
    const char* name;
    juce::Rectangle<int> saved;
    juce::Rectangle<int> expected; // in a 1280 x 800 screen
    friend void PrintTo (const SavedBoundsCase& c, std::ostream* os) { *os << c.name; }
};

class SavedWindowBounds : public ::testing::TestWithParam<SavedBoundsCase>
{
};

TEST_P (SavedWindowBounds, AreRestoredWithinTheVisibleScreen)
{
    const auto saved = GetParam().saved;
    AppWindow w ("windowX=\"" + juce::String (saved.getX()) + "\" windowY=\"" + juce::String (saved.getY())
                 + "\" windowWidth=\"" + juce::String (saved.getWidth()) + "\" windowHeight=\"" + juce::String (saved.getHeight()) + "\"");
    // The expected bounds assume a 1280 by 800 primary display.
    ASSERT_EQ (w.screen(), juce::Rectangle<int> (0, 0, 1280, 800)) << "the test display's size";

    EXPECT_EQ (w.window->getBounds(), GetParam().expected);
    EXPECT_TRUE (w.log().contains ("App started - configuration restored from last session"));
}

INSTANTIATE_TEST_SUITE_P (
    AppWindowPlacement,
    SavedWindowBounds,
    ::testing::Values (SavedBoundsCase { "OnScreen", { 40, 30, 1000, 700 }, { 40, 30, 1000, 700 } },
                       SavedBoundsCase { "OffToTheRight", { 3000, 100, 900, 650 }, { 380, 100, 900, 650 } },
                       SavedBoundsCase { "AboveTheTop", { 100, -500, 900, 650 }, { 100, 0, 900, 650 } },
                       SavedBoundsCase { "LargerThanTheScreen", { -50, -50, 4000, 3000 }, { 0, 0, 1280, 800 } }),
    CaseName {});

TEST (AppWindowPlacement, TheBoundsAreWrittenAfterTheBottomPanelSizeAtShutDown)
{
    AppWindow w;
    w.window->setBounds (60, 70, 1100, 720);
    pumpMessages (50);
    // Resetting the window runs the shut-down that writes the session file read below.
    w.window.reset();

    const auto text = AppConfig::getDefaultConfigFile().loadFileAsString();
    // Gives the position of "name=" in the file, or -1 if it is absent; the contains checks above
    // come first.
    const auto at = [&text] (const char* name)
    { return text.indexOf (juce::String (name) + "="); };
    EXPECT_TRUE (text.contains ("windowX=\"60\"") && text.contains ("windowY=\"70\""));
    EXPECT_TRUE (text.contains ("windowWidth=\"1100\"") && text.contains ("windowHeight=\"720\""));
    // At shut-down the bottom panel size is written before the window's bounds, which follow in x,
    // y, width, height order.
    EXPECT_LT (at ("bottomPanelSize"), at ("windowX"));
    EXPECT_LT (at ("windowX"), at ("windowY"));
    EXPECT_LT (at ("windowY"), at ("windowWidth"));
    EXPECT_LT (at ("windowWidth"), at ("windowHeight"));
}

//==============================================================================
TEST (AppLook, TheMenuBarItsMenusAndAlertsFollowThePalette)
{
    AppWindow w;
    auto& palette = w.lookAndFeel.get();
    EXPECT_EQ (&w.window->getMenuBarComponent()->getLookAndFeel(), &palette);

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Palette Check", "An alert.", "OK");
    // Under load the alert may take a while to come up.
    juce::Component* alert = nullptr;
    // Polls up to 30 times, 100 ms apart, since the asynchronous alert may come up late.
    for (int tries = 0; tries < 30 && alert == nullptr; ++tries)
    {
        pumpMessages (100);
        alert = ComponentProbe::windowNamed ("Palette Check");
    }

    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (&alert->getLookAndFeel(), &palette);
    const auto shot = alert->createComponentSnapshot (alert->getLocalBounds());
    // Alpha is forced to 1 so only the colour is compared, 4 px below the alert's top at its
    // centre.
    EXPECT_EQ (shot.getPixelAt (alert->getWidth() / 2, 4).withAlpha (1.0f), ColorScheme::BackgroundMedium);
    alert->exitModalState (0);
    pumpMessages (50);

    // Every popup menu is drawn by the default look: a menu painted with it shows the palette.
    auto& menuLook = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (&menuLook, &palette);
    juce::Image menuShot (juce::Image::ARGB, 160, 40, true);
    {
        juce::Graphics g (menuShot);
        menuLook.drawPopupMenuBackground (g, menuShot.getWidth(), menuShot.getHeight());
        // The item is drawn active and not highlighted, a plain entry.
        menuLook.drawPopupMenuItem (g, { 0, 4, 160, 24 }, false, true, false, false, false, "An item", {}, nullptr, nullptr);
    }
    // Background pixels are matched within 2; text within 40, since anti-aliased glyph edges blend
    // into the background.
    EXPECT_TRUE (ComponentProbe::anyPixelNear (menuShot, menuShot.getBounds(), ColorScheme::BackgroundMedium, 2));
    EXPECT_TRUE (ComponentProbe::anyPixelNear (menuShot, menuShot.getBounds(), ColorScheme::TextPrimary, 40));
}
} // namespace
