/*
 * Drives the real window's menu bar and key handling and checks what comes out: the File, Edit and
 * Help items with their ids and enabled state, the recent-files submenu, shortcuts that need exact
 * modifiers, the dialogs the file shortcuts open, and how a session manager reshapes the File
 * menu. Menus are flattened item by item to "text|id|enabled", so a whole menu compares as one
 * string array. The recent-file tests write real set-up files into a temporary folder, each with
 * its own output gain, so the router gain after a choice shows which file opened. The session file
 * at AppConfig's default location carries recent files into the next Window, and one test writes
 * that file before it opens the window.
 */
#include "support/ComponentProbe.h"
#include "support/MainWindowProbe.h"

#include <gtest/gtest.h>

namespace
{
/** The real window content, with the menu texts as "text|id|enabled". */
struct Window : MainWindowProbe
{
    // Walks only the menu's top level, since no recursive flag is given, so entries inside
    // submenus are left out; separators come out as "|0|1".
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
    // With no recent files, the "Open Recent" submenu entry has id 0 and is disabled.
    EXPECT_EQ (w.itemTexts (0), juce::StringArray ({ "New|1|1", "Open...|2|1", "Open Recent|0|0", "|0|1", "Save|4|1", "Save As...|5|1" }));
    EXPECT_EQ (w.itemTexts (1), juce::StringArray ({ "Clear All Names|6|1", "|0|1", "Dim Output|11|1", "Mute Output|12|1", "Mono|30|1", "Swap Left and Right|31|1", "Invert Left Polarity|32|1", "Invert Right Polarity|33|1", "Speakers B|34|0", "Recall Reference Level|35|1", "Set Reference Level|36|1", "Reset Clip Indicators|13|1", "|0|1", "Meter bridge|14|1" }));
    EXPECT_EQ (w.itemTexts (2), juce::StringArray ({ "Check for Updates...|7|1", "|0|1", "Documentation|8|1", "About Audio Corvane|10|1" }));
    // An index past the three menus gives an empty menu rather than failing.
    EXPECT_TRUE (w->getMenuForIndex (3, {}).getNumItems() == 0);
}

TEST (Menus, RecentFilesFillTheSubmenu)
{
    Window w;
    // createTempFile only gives a unique path; the directory is then made at that path.
    const auto folder = juce::File::createTempFile ("recent");
    folder.createDirectory();
    for (const auto* name : { "b.corvane", "a.corvane" })
    {
        folder.getChildFile (name).replaceWithText ("x");
        w.config().recentFiles.add (folder.getChildFile (name).getFullPathName());
    }
    // This path never gets a file, and the expected list has no entry for it, so recent files that
    // no longer exist are left out of the submenu.
    w.config().recentFiles.add (folder.getChildFile ("vanished.corvane").getFullPathName());

    juce::StringArray texts;
    const auto menu = w->getMenuForIndex (0, {});
    // The true flag searches into submenus, and ids above 1000 pick out the recent-file entries
    // and the clear item.
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().itemID > 1000)
            texts.add (items.getItem().text + "|" + juce::String (items.getItem().itemID));

    // Entries keep the list's order, not alphabetical order, and take ids from 1001. The clear
    // item is 1011 even with only two files.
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

    // Ten files fill 1001 to 1010 while the clear item stays at 1011, so the two ranges never
    // meet.
    EXPECT_EQ (ids.getFirst(), 1001);
    EXPECT_EQ (ids[9], 1010);
    EXPECT_EQ (ids.getLast(), 1011);
    folder.deleteRecursively();
}

TEST (Shortcuts, ModifiersMustMatchExactlyAndPanelTogglesAreKept)
{
    Window w;
    auto& panels = w.panels();
    const auto command = juce::ModifierKeys::commandModifier;

    // Lower- and upper-case 'j' both toggle the bottom panel, and the header's button follows the
    // panel.
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('j', command, 0)));
    EXPECT_TRUE (panels.isPanelVisible (PanelLocation::Bottom));
    EXPECT_TRUE (w.header().getBottomPanelButton().getToggleState());
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('J', command, 0)));
    EXPECT_FALSE (panels.isPanelVisible (PanelLocation::Bottom));

    // Adding Alt to Cmd+B toggles the right panel instead of the left one, so the modifiers decide
    // the command.
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('b', command | juce::ModifierKeys::altModifier, 0)));
    EXPECT_TRUE (panels.isPanelVisible (PanelLocation::Right));
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('b', command, 0)));
    EXPECT_FALSE (panels.isPanelVisible (PanelLocation::Left));

    // An extra Shift, or no modifier at all, leaves the key unhandled rather than falling back to
    // the nearest match.
    EXPECT_FALSE (w->keyPressed (juce::KeyPress ('n', command | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (w->keyPressed (juce::KeyPress ('j', 0, 0)));

    // What the user sees comes back, however it was toggled.
    const auto saved = w.saved();
    EXPECT_EQ (saved->getStringAttribute ("leftPanelVisible"), "0");
    EXPECT_EQ (saved->getStringAttribute ("rightPanelVisible"), "1");
    EXPECT_EQ (saved->getStringAttribute ("bottomPanelVisible"), "0");
}
} // namespace

#include "support/MessagePump.h"

namespace
{
using ComponentProbe::windowNamed;

TEST (Shortcuts, TheFileShortcutsOpenTheirDialogs)
{
    Window w;
    const auto command = juce::ModifierKeys::commandModifier;

    // Each dialog opens from a queued message, so every key press is followed by pumping before
    // the window is looked up by title. exitModalState(0) then dismisses it.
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

#include "config/ConfigFile.h"

namespace
{
/** Set-up files that each carry their own gain, so the one that opened is known. */
struct RecentSetups
{
    // The folder path comes from its initialiser before this body runs. The destructor removes the
    // folder with every set-up file in it.
    RecentSetups() { folder.createDirectory(); }
    ~RecentSetups() { folder.deleteRecursively(); }

    // Saves a ConfigFile whose only changed setting is the output gain, so router().getGain()
    // after opening shows which file was loaded.
    juce::File make (const juce::String& name, float gain)
    {
        ConfigFile setup;
        setup.setup.outputGain = gain;
        const auto file = folder.getChildFile (name + ".corvane");
        EXPECT_TRUE (setup.saveToFile (file));
        return file;
    }

    juce::File folder = juce::File::createTempFile ("recent");
};

/** Chooses an item of the File menu the user opened earlier, as the menu bar does. */
void choose (Window& w, int itemId)
{
    // Calls the window's handler as a menu choice would, then pumps so the open, or any alert it
    // raises, runs.
    w->menuItemSelected (itemId, 0);
    pumpMessages (100);
}

TEST (RecentFilesMenu, AFileThatVanishedAfterTheMenuWasBuiltIsReportedNotItsNeighbour)
{
    Window w;
    RecentSetups setups;
    const auto a = setups.make ("a", 0.25f);
    const auto b = setups.make ("b", 0.5f);
    const auto c = setups.make ("c", 0.75f);
    auto& recent = w.config().recentFiles;
    // b is listed twice. The menu is built before b is deleted, so id 1002 still means b and 1003
    // means c.
    recent = { a.getFullPathName(), b.getFullPathName(), c.getFullPathName(), b.getFullPathName() };
    const auto gainBefore = w.router().getGain();

    w->getMenuForIndex (0, {}); // the user opens the File menu
    b.deleteFile();
    // b vanished between building and choosing, so this choice must report it rather than open c,
    // the entry now in b's place.
    choose (w, 1002);

    EXPECT_EQ (w.router().getGain(), gainBefore); // c did not open in b's place
    auto* alert = windowNamed ("File Not Found");
    ASSERT_NE (alert, nullptr);
    alert->exitModalState (0);
    pumpMessages (50);
    // Dropped wherever it stood, and written to the session file at once.
    EXPECT_EQ (recent, juce::StringArray (a.getFullPathName(), c.getFullPathName()));
    const auto session = AppConfig::getDefaultConfigFile().loadFileAsString();
    EXPECT_TRUE (session.contains (c.getFullPathName()));
    EXPECT_FALSE (session.contains (b.getFullPathName()));

    // The same open menu still means c by its third item.
    choose (w, 1003);
    // 0.75 is c's gain, so c is the file that opened.
    EXPECT_FLOAT_EQ (w.router().getGain(), 0.75f);
    EXPECT_EQ (windowNamed ("File Not Found"), nullptr);
}

TEST (RecentFilesMenu, ElevenFilesInTheSessionKeepTenAndTheTenthOpens)
{
    RecentSetups setups;
    // The list is handed to the document below with addChildElement, which takes ownership of it.
    auto* list = new juce::XmlElement ("RecentFiles");
    juce::Array<juce::File> files;

    for (int i = 0; i < 11; ++i)
    {
        // The gains run from 0.05 to 0.55 in steps of 0.05; files[9] carries 0.5.
        files.add (setups.make ("set" + juce::String (i), 0.05f * (float) (i + 1)));
        list->createNewChildElement ("File")->setAttribute ("path", files.getLast().getFullPathName());
    }

    juce::XmlElement document ("AudioCorvaneConfig");
    document.addChildElement (list);
    // The file is written before the Window is made, so the window reads these eleven entries at
    // start and keeps ten.
    ASSERT_TRUE (document.writeTo (AppConfig::getDefaultConfigFile()));

    Window w;
    EXPECT_EQ (w.config().recentFiles.size(), 10);

    w->getMenuForIndex (0, {});
    // 1010 is the tenth entry, files[9] with gain 0.5. It must open that file and not run the
    // clear item at 1011.
    choose (w, 1010);
    EXPECT_FLOAT_EQ (w.router().getGain(), 0.5f);
    // Opening moved it to the front; nothing was cleared.
    EXPECT_EQ (w.config().recentFiles.size(), 10);
    EXPECT_EQ (w.config().recentFiles[0], files[9].getFullPathName());
    EXPECT_EQ (windowNamed ("Recent Files Cleared"), nullptr);

    // An eleventh file opened pushes the oldest out; the last item still clears.
    w->openConfigurationFile (files[10]);
    EXPECT_EQ (w.config().recentFiles.size(), 10);
    EXPECT_EQ (w.config().recentFiles[0], files[10].getFullPathName());
    juce::StringArray ids;
    const auto menu = w->getMenuForIndex (0, {});
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().itemID > 1000)
            ids.add (items.getItem().text + "|" + juce::String (items.getItem().itemID));
    EXPECT_EQ (ids.size(), 11);
    // The list starts as files 0 to 9. Opening files[9] gives 9, 0 to 8, and opening files[10]
    // gives 10, 9, 0 to 7, dropping files[8]. The tenth item is therefore files[7].
    EXPECT_EQ (ids[9], files[7].getFileName() + "|1010");
    EXPECT_EQ (ids[10], "Clear Recent Files|1011");

    // Removes the session file this test wrote, so later windows do not start with these recent
    // files.
    AppConfig::getDefaultConfigFile().deleteFile();
}
//==============================================================================
} // namespace

#include "app/MainCommands.h"
#include "support/CaseName.h"

namespace
{
// One session-manager case: its printed name, whether the manager offers a session save, and the
// File menu texts expected in that case.
struct ManagedMenuCase
{
    const char* name;
    bool managerTakesSessionSaves;
    juce::StringArray fileMenu;

    // gtest calls PrintTo to print the parameter, so a failure names the case.
    friend void PrintTo (const ManagedMenuCase& c, std::ostream* os) { *os << c.name; }
};

class ManagedFileMenu : public ::testing::TestWithParam<ManagedMenuCase>
{
};

// The document is the session's: nothing may start another or move it elsewhere,
// and Ctrl+S saves into the session, not into a chosen file.
TEST_P (ManagedFileMenu, BelongsToTheSession)
{
    Window w;
    int clientSaves = 0, sessionSaves = 0;
    MainCommands::ManagedActions actions;
    // saveClient counts Ctrl+S presses. saveSession is set only in the case that expects a "Save
    // Session" item.
    actions.saveClient = [&]
    { ++clientSaves; };

    if (GetParam().managerTakesSessionSaves)
        actions.saveSession = [&]
        { ++sessionSaves; };

    // Reworks the window's commands in place. The menu read afterwards shows New disabled, Open
    // and Save As renamed to import and export, and id 9 only when saveSession was given.
    MainCommands::adaptToSessionManager (w->getCommands(), std::move (actions));

    EXPECT_EQ (w.itemTexts (0), GetParam().fileMenu);
    const auto command = juce::ModifierKeys::commandModifier;
    // Ctrl+S reaches the manager's client save exactly once, while Ctrl+N, whose New item is now
    // disabled, is no longer handled.
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('S', juce::ModifierKeys (command), 0)));
    EXPECT_EQ (1, clientSaves);
    EXPECT_FALSE (w->keyPressed (juce::KeyPress ('N', juce::ModifierKeys (command), 0)));

    if (GetParam().managerTakesSessionSaves)
    {
        // Id 9, "Save Session", calls the manager's saveSession.
        w->menuItemSelected (9, 0);
        EXPECT_EQ (1, sessionSaves);
    }
}

INSTANTIATE_TEST_SUITE_P (Menus, ManagedFileMenu, ::testing::Values (ManagedMenuCase { "withServerControl", true, { "New|1|0", "Import Configuration...|2|1", "Open Recent|0|0", "|0|1", "Save|4|1", "Export Configuration...|5|1", "Save Session|9|1" } }, ManagedMenuCase { "withoutServerControl", false, { "New|1|0", "Import Configuration...|2|1", "Open Recent|0|0", "|0|1", "Save|4|1", "Export Configuration...|5|1" } }), CaseName {});
} // namespace
