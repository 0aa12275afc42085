#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Every menu command and shortcut in one table: id, menu, name, key, enabled
    state and action. The menus, their shortcut texts and the key handling all come
    from it. [message thread]
*/
class CommandTable final
{
public:
    struct Command
    {
        int id = 0;
        /** The menu it appears in; empty for a shortcut without a menu item. */
        juce::String menu;
        juce::String name;
        /** The shortcut; a default KeyPress for none. */
        juce::KeyPress key;
        std::function<void()> action;
        std::function<bool()> isEnabled = []
        { return true; };
        /** Shows a tick beside the item while true; none when empty. */
        std::function<bool()> isTicked = {};
        bool separatorBefore = false;
    };

    /** A submenu built when its menu is opened, with the ids it hands out. */
    struct Submenu
    {
        juce::String menu;
        juce::String name;
        std::function<juce::PopupMenu()> build;
        /** Runs an item of the submenu; false when the id is not one of its items. */
        std::function<bool (int id)> perform;
        bool separatorAfter = false;
    };

    void add (Command command);
    void addSubmenu (Submenu submenu);

    /** The menus in the order their first entry was added. */
    juce::StringArray getMenuNames() const;
    juce::PopupMenu buildMenu (const juce::String& menuName) const;

    /** Runs a command or submenu item; false for an unknown id. */
    bool perform (int id) const;
    /** Runs the command whose key matches exactly, modifiers included. */
    bool performKey (const juce::KeyPress& key) const;

    const Command* find (int id) const;
    /** For a mode that renames, disables or redirects a command after the table was filled. */
    Command* find (int id);

private:
    struct Entry
    {
        juce::String menu;
        int commandIndex = -1;
        int submenuIndex = -1;
    };

    static bool matches (const juce::KeyPress& wanted, const juce::KeyPress& pressed);

    std::vector<Command> commands;
    std::vector<Submenu> submenus;
    std::vector<Entry> order;
};
