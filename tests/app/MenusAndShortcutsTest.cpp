#include "support/MainWindowProbe.h"

#include <gtest/gtest.h>

namespace
{
/** The real window content, with the menu texts as "text|id|enabled". */
struct Window : MainWindowProbe
{
    juce::StringArray itemTexts (int menuIndex)
    {
        juce::StringArray texts;
        const auto menu = main->getMenuForIndex (menuIndex, {});
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            texts.add (items.getItem().text + "|" + juce::String (items.getItem().itemID) + "|" + juce::String ((int) items.getItem().isEnabled));
        return texts;
    }
};

TEST (Menus, TheThreeMenusAndTheirItems)
{
    Window w;
    EXPECT_EQ (w->getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Help" }));
    EXPECT_EQ (w.itemTexts (0), juce::StringArray ({ "New|1|1", "Open...|2|1", "Open Recent|0|0", "|0|1", "Save|4|1", "Save As...|5|1" }));
    EXPECT_EQ (w.itemTexts (1), juce::StringArray ({ "Clear All Names|6|1", "|0|1", "Dim Output|11|1", "Mute Output|12|1", "Reset Clip Indicators|13|1" }));
    EXPECT_EQ (w.itemTexts (2), juce::StringArray ({ "Check for Updates...|7|1", "|0|1", "Documentation|8|1", "About Audio Corvane|10|1" }));
    EXPECT_TRUE (w->getMenuForIndex (3, {}).getNumItems() == 0);
}

TEST (Menus, RecentFilesFillTheSubmenu)
{
    Window w;
    const auto folder = juce::File::createTempFile ("recent");
    folder.createDirectory();
    for (const auto* name : { "b.corvane", "a.corvane" })
    {
        folder.getChildFile (name).replaceWithText ("x");
        w.config().recentFiles.add (folder.getChildFile (name).getFullPathName());
    }
    w.config().recentFiles.add (folder.getChildFile ("vanished.corvane").getFullPathName());

    juce::StringArray texts;
    const auto menu = w->getMenuForIndex (0, {});
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().itemID > 1000)
            texts.add (items.getItem().text + "|" + juce::String (items.getItem().itemID));

    EXPECT_EQ (texts, juce::StringArray ({ "b.corvane|1001", "a.corvane|1002", "Clear Recent Files|1011" }));
    folder.deleteRecursively();
}

TEST (Menus, TenRecentFilesTakeIdsUpToTenTen)
{
    Window w;
    const auto folder = juce::File::createTempFile ("recent");
    folder.createDirectory();

    for (int i = 0; i < 10; ++i)
    {
        const auto file = folder.getChildFile ("set" + juce::String (i) + ".corvane");
        file.replaceWithText ("x");
        w.config().recentFiles.add (file.getFullPathName());
    }

    juce::Array<int> ids;
    const auto menu = w->getMenuForIndex (0, {});
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().itemID > 1000)
            ids.add (items.getItem().itemID);

    EXPECT_EQ (ids.getFirst(), 1001);
    EXPECT_EQ (ids[9], 1010);
    EXPECT_EQ (ids.getLast(), 1011);
    folder.deleteRecursively();
}

TEST (Shortcuts, ModifiersMustMatchExactlyAndPanelsToggleWithoutDirtying)
{
    Window w;
    auto& panels = w.panels();
    w.config().dirty = false;
    const auto command = juce::ModifierKeys::commandModifier;

    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('j', command, 0)));
    EXPECT_TRUE (panels.isPanelVisible (PanelLocation::Bottom));
    EXPECT_TRUE (w.header().getBottomPanelButton().getToggleState());
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('J', command, 0)));
    EXPECT_FALSE (panels.isPanelVisible (PanelLocation::Bottom));

    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('b', command | juce::ModifierKeys::altModifier, 0)));
    EXPECT_TRUE (panels.isPanelVisible (PanelLocation::Right));
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('b', command, 0)));
    EXPECT_FALSE (panels.isPanelVisible (PanelLocation::Left));

    EXPECT_FALSE (w->keyPressed (juce::KeyPress ('n', command | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (w->keyPressed (juce::KeyPress ('j', 0, 0)));
    EXPECT_FALSE (w.config().dirty);
}
} // namespace

#include "support/MessagePump.h"

namespace
{
/** The top-level window on screen with that title, if any. */
juce::Component* windowNamed (const juce::String& title)
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == title && c->isShowing())
            return c;

    return nullptr;
}

TEST (Shortcuts, TheFileShortcutsOpenTheirDialogs)
{
    Window w;
    const auto command = juce::ModifierKeys::commandModifier;

    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('n', command, 0)));
    pumpMessages (100);
    auto* question = windowNamed ("New Configuration");
    ASSERT_NE (question, nullptr);
    question->exitModalState (0);
    pumpMessages (50);

    // Without a current file, Save asks for one.
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('s', command, 0)));
    pumpMessages (200);
    auto* chooser = windowNamed ("Save Configuration As");
    ASSERT_NE (chooser, nullptr);
    chooser->exitModalState (0);
    pumpMessages (50);

    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('o', command, 0)));
    pumpMessages (200);
    auto* opener = windowNamed ("Open Configuration");
    ASSERT_NE (opener, nullptr);
    opener->exitModalState (0);
    pumpMessages (50);
}
} // namespace

namespace
{
TEST (Menus, AVanishedRecentFileIsReportedAndDroppedEverywhereInTheList)
{
    Window w;
    auto& recent = w.config().recentFiles;
    recent = { "/gone/a.corvane", "/kept/b.corvane", "/gone/a.corvane" };
    w.config().dirty = false;

    w.forgetMissingRecentFile (juce::File ("/gone/a.corvane"));
    pumpMessages (100);

    EXPECT_EQ (recent, juce::StringArray ("/kept/b.corvane"));
    // Written to the session file at once.
    EXPECT_TRUE (AppConfig::getDefaultConfigFile().loadFileAsString().contains ("/kept/b.corvane"));
    auto* alert = windowNamed ("File Not Found");
    ASSERT_NE (alert, nullptr);
    alert->exitModalState (0);
    pumpMessages (50);
}
} // namespace
