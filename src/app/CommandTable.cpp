/*
 * Holds the application's commands and submenus, builds the menu bar's menus, runs commands by id
 * and matches key presses to shortcuts. order records each addition's menu and its index into
 * commands or submenus, so menus list entries in the order they were added. Commands with an empty
 * menu name are never shown in a menu but can still run by id or key.
 */
#include "app/CommandTable.h"

#include <utility>

void CommandTable::add (Command command)
{
    // The -1 marks the vector that this entry does not index.
    order.push_back ({ command.menu, (int) commands.size(), -1 });
    commands.push_back (std::move (command));
}

void CommandTable::addSubmenu (Submenu submenu)
{
    order.push_back ({ submenu.menu, -1, (int) submenus.size() });
    submenus.push_back (std::move (submenu));
}

juce::StringArray CommandTable::getMenuNames() const
{
    juce::StringArray names;

    // Names appear in order of first use, each once, and an empty menu name is left out.
    for (const auto& entry : order)
        if (entry.menu.isNotEmpty())
            names.addIfNotAlreadyThere (entry.menu);

    return names;
}

juce::PopupMenu CommandTable::buildMenu (const juce::String& menuName) const
{
    juce::PopupMenu menu;

    for (const auto& entry : order)
    {
        if (entry.menu.isEmpty() || entry.menu != menuName)
            continue;

        if (entry.submenuIndex >= 0)
        {
            const auto& sub = submenus[(size_t) entry.submenuIndex];
            const auto items = sub.build();
            // A submenu is built afresh each time and enabled only when it contains an active
            // item.
            menu.addSubMenu (sub.name, items, items.containsAnyActiveItems());

            if (sub.separatorAfter)
                menu.addSeparator();

            continue;
        }

        const auto& command = commands[(size_t) entry.commandIndex];

        if (command.separatorBefore)
            menu.addSeparator();

        juce::PopupMenu::Item item (command.name);
        // isTicked is optional: an empty function leaves the item unticked.
        item.setID (command.id).setEnabled (command.isEnabled()).setTicked (command.isTicked && command.isTicked());

        // The shortcut in the platform's own words.
        if (command.key.isValid())
            item.shortcutKeyDescription = command.key.getTextDescriptionWithIcons();

        menu.addItem (item);
    }

    return menu;
}

const CommandTable::Command* CommandTable::find (int id) const
{
    for (const auto& command : commands)
        if (command.id == id)
            return &command;

    return nullptr;
}

bool CommandTable::perform (int id) const
{
    if (const auto* command = find (id))
    {
        // A known but disabled id still returns true, so it is not passed on to the submenus.
        if (command->isEnabled())
            command->action();

        return true;
    }

    // Ids not found among the commands go to each submenu in turn, and the first that accepts ends
    // the search.
    for (const auto& sub : submenus)
        if (sub.perform (id))
            return true;

    return false;
}

bool CommandTable::matches (const juce::KeyPress& wanted, const juce::KeyPress& pressed)
{
    // Key codes are compared upper-cased, so Ctrl+s matches a Ctrl+S shortcut. The modifiers must
    // match exactly once mouse buttons are removed.
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) pressed.getKeyCode());
    return wanted.isValid()
           && letter == juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) wanted.getKeyCode())
           && pressed.getModifiers().withoutMouseButtons().getRawFlags() == wanted.getModifiers().getRawFlags();
}

bool CommandTable::performKey (const juce::KeyPress& key) const
{
    for (const auto& command : commands)
    {
        // The first enabled command with a matching key wins. A disabled match is skipped, so a
        // later command with the same key may run.
        if (matches (command.key, key) && command.isEnabled())
        {
            command.action();
            return true;
        }
    }

    return false;
}

CommandTable::Command* CommandTable::find (int id)
{
    // Reuses the const search and removes const from its result.
    return const_cast<Command*> (std::as_const (*this).find (id));
}
