/*
 * Builds a table of five commands over two menus and records which actions run. One command is
 * disabled with a separator before it, and one has no menu. The tests check the menus built from
 * the table and the dispatch of keys and ids.
 */
#include "app/CommandTable.h"

#include <gtest/gtest.h>

namespace
{
struct Table
{
    Table()
    {
        const auto command = juce::ModifierKeys::commandModifier;
        table.add ({ 1, "File", "Save", juce::KeyPress ('S', command, 0), [this]
                     { ran.add ("save"); } });
        table.add ({ 2, "File", "Save As...", juce::KeyPress ('S', command | juce::ModifierKeys::shiftModifier, 0), [this]
                     { ran.add ("saveAs"); } });

        table.add ({ 5, "Edit", "Undo", {}, [this]
                     { ran.add ("undo"); } });

        CommandTable::Command locked { 3, "Edit", "Locked", juce::KeyPress ('L', command, 0), [this]
                                       { ran.add ("locked"); } };
        locked.isEnabled = []
        { return false; };
        locked.separatorBefore = true;
        table.add (std::move (locked));
        // An empty menu name keeps Hidden out of every menu, while its key still works.
        table.add ({ 4, {}, "Hidden", juce::KeyPress ('H', command, 0), [this]
                     { ran.add ("hidden"); } });
    }

    CommandTable table;
    juce::StringArray ran;
};

TEST (CommandTable, MenusShortcutTextsAndEnabledStatesComeFromTheTable)
{
    Table t;
    // File comes before Edit, in the order they were added, and the empty name is left out.
    EXPECT_EQ (t.table.getMenuNames(), juce::StringArray ({ "File", "Edit" }));

    juce::StringArray items;
    for (const auto* name : { "File", "Edit" })
    {
        const auto menu = t.table.buildMenu (name);

        // Each item is flattened to text|id|enabled|shortcut text.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().text + "|" + juce::String (it.getItem().itemID) + "|" + juce::String ((int) it.getItem().isEnabled) + "|" + it.getItem().shortcutKeyDescription);
    }

    const auto saveKey = juce::KeyPress ('S', juce::ModifierKeys::commandModifier, 0).getTextDescriptionWithIcons();
    ASSERT_EQ (items.size(), 5);
    EXPECT_EQ (items[0], "Save|1|1|" + saveKey);
    EXPECT_TRUE (items[1].startsWith ("Save As...|2|1|"));
    EXPECT_EQ (items[2], "Undo|5|1|"); // no key, no shortcut text
    // The separator shows as an item with empty text and id 0.
    EXPECT_EQ (items[3], "|0|1|"); // the separator before "Locked"
    EXPECT_TRUE (items[4].startsWith ("Locked|3|0|"));
}

TEST (CommandTable, KeysMatchLetterAndModifiersExactlyAndDisabledCommandsDoNotRun)
{
    Table t;
    const auto command = juce::ModifierKeys::commandModifier;

    // A lower-case s matches the S command. An extra alt or a missing command modifier does not
    // match, and the disabled Locked key returns false.
    EXPECT_TRUE (t.table.performKey (juce::KeyPress ('s', command, 0)));
    EXPECT_TRUE (t.table.performKey (juce::KeyPress ('S', command | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (t.table.performKey (juce::KeyPress ('h', command, 0)));
    EXPECT_FALSE (t.table.performKey (juce::KeyPress ('s', command | juce::ModifierKeys::altModifier, 0)));
    EXPECT_FALSE (t.table.performKey (juce::KeyPress ('s', 0, 0)));
    EXPECT_FALSE (t.table.performKey (juce::KeyPress ('l', command, 0)));

    EXPECT_TRUE (t.table.perform (1));
    EXPECT_TRUE (t.table.perform (3)); // known, but not run while disabled
    EXPECT_FALSE (t.table.perform (99));
    // Locked never ran, and save appears twice: once by key and once by id.
    EXPECT_EQ (t.ran, juce::StringArray ({ "save", "saveAs", "hidden", "save" }));
}
} // namespace
