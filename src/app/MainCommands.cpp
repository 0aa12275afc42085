/*
 * Fills the command table with the File, Edit and Help commands, their shortcuts and three panel
 * shortcuts that have no menu item, each running a function taken from the Actions given. The
 * recent-files submenu is rebuilt each time it opens, and it shares the list it showed with its
 * perform function, so an id maps back to the file shown under it. adaptToSessionManager works on
 * a filled table: it finds commands by id and renames, disables or rewires them in place. Ids are
 * fixed numbers that the table dispatches on; the recent files take a block of ids from 1001.
 */
#include "app/MainCommands.h"

#include "config/RecentFilesManager.h"
#include "platform/BundleInfo.h"
#include "platform/DesktopOpener.h"

#include <memory>

namespace
{
juce::KeyPress key (int keyCode, int modifiers)
{
    // The character is zero, so the key is described by its key code and modifiers alone.
    return juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), 0);
}

constexpr int firstFileId = 1001;
// The id after the last file id: files take 1001 to 1000 + maxFiles, and the next id clears the
// list.
constexpr int clearId = firstFileId + RecentFilesManager::maxFiles;

juce::Array<juce::File> existingFiles (juce::StringArray paths)
{
    return RecentFilesManager (paths).getFiles();
}
} // namespace

void MainCommands::fill (CommandTable& table, Actions actions)
{
    // commandModifier is Cmd on macOS and Ctrl elsewhere, so one table serves both.
    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto alt = juce::ModifierKeys::altModifier;

    table.add ({ 1, "File", "New", key ('N', command), actions.newFile });
    table.add ({ 2, "File", "Open...", key ('O', command), actions.openFile });
    // Added at this point, so the submenu sits between Open and Save in the File menu.
    table.addSubmenu (makeRecentFilesMenu (actions));
    table.add ({ 4, "File", "Save", key ('S', command), actions.saveFile });
    table.add ({ 5, "File", "Save As...", key ('S', command | shift), actions.saveFileAs });
    // An empty KeyPress: this command has no shortcut.
    table.add ({ 6, "Edit", "Clear All Names", {}, actions.clearAllNames });
    addMonitorCommands (table, actions);

    // Ticked while the bridge is shown whatever the window's size.
    CommandTable::Command bridge { 14, "Edit", "Meter bridge", key ('B', command | shift), actions.toggleMeterBridge };
    bridge.isTicked = actions.isMeterBridgeForced;
    bridge.separatorBefore = true;
    table.add (std::move (bridge));

    table.add ({ 7, "Help", "Check for Updates...", {}, actions.checkForUpdates });

    CommandTable::Command documentation { 8, "Help", "Documentation", {}, []
                                          { openDocumentation(); } };
    documentation.separatorBefore = true;
    table.add (std::move (documentation));
    table.add ({ 10, "Help", "About Audio Corvane", {}, actions.showAbout });

    // Shortcuts without a menu item.
    const auto toggle = [togglePanel = actions.togglePanel] (PanelLocation location)
    { return [togglePanel, location]
      { togglePanel (location); }; };
    // toggle makes one closure per location, each holding its own copy of togglePanel and its
    // location.
    table.add ({ 20, {}, "Show/Hide Tracks", key ('B', command), toggle (PanelLocation::Left) });
    table.add ({ 21, {}, "Show/Hide Bottom Panel", key ('J', command), toggle (PanelLocation::Bottom) });
    table.add ({ 22, {}, "Show/Hide Output", key ('B', command | alt), toggle (PanelLocation::Right) });
}

void MainCommands::adaptToSessionManager (CommandTable& table, ManagedActions actions)
{
    // find returns null for an id that is not in the table, and the change is skipped. New keeps
    // its place and shortcut, but its isEnabled now always returns false.
    if (auto* newFile = table.find (1))
        newFile->isEnabled = []
        { return false; };

    // Files are read and written as before; the state stays where the manager keeps it.
    if (auto* open = table.find (2))
        open->name = "Import Configuration...";

    if (auto* saveAs = table.find (5))
        saveAs->name = "Export Configuration...";

    // Save keeps its name and Cmd+S; only the function it runs is replaced.
    if (auto* save = table.find (4))
        save->action = std::move (actions.saveClient);

    // Added after every other File entry, so it comes last in that menu.
    if (actions.saveSession)
        table.add ({ 9, "File", "Save Session", {}, std::move (actions.saveSession) });
}

void MainCommands::addMonitorCommands (CommandTable& table, const Actions& actions)
{
    const auto command = juce::ModifierKeys::commandModifier;

    // Dim gets the separator, so the monitor commands start a new group below Clear All Names.
    CommandTable::Command dim { 11, "Edit", "Dim Output", key ('D', command), actions.toggleDim };
    dim.isTicked = actions.isDimmed;
    dim.separatorBefore = true;
    table.add (std::move (dim));

    CommandTable::Command mute { 12, "Edit", "Mute Output", key ('M', command), actions.toggleMute };
    mute.isTicked = actions.isMuted;
    table.add (std::move (mute));

    // The monitor section beside them; Ctrl+Shift keeps clear of the existing shortcuts.
    using Switch = MonitorSection::Switch;
    const auto shifted = command | juce::ModifierKeys::shiftModifier;
    const struct
    {
        int id;
        const char* name;
        int keyCode;
        Switch which;
    } switches[] { { 30, "Mono", 'M', Switch::mono },
                   { 31, "Swap Left and Right", 'X', Switch::swap },
                   { 32, "Invert Left Polarity", 'L', Switch::polarityLeft },
                   { 33, "Invert Right Polarity", 'R', Switch::polarityRight },
                   { 34, "Speakers B", 'P', Switch::speakersB } };

    // Each item copies the two functions and checks them before calling, so a missing
    // toggleMonitorSwitch or isMonitorSwitchOn gives an item that does nothing and shows no tick.
    for (const auto& s : switches)
    {
        CommandTable::Command item { s.id, "Edit", s.name, key (s.keyCode, shifted), [toggle = actions.toggleMonitorSwitch, which = s.which]
                                     {
                                         if (toggle)
                                             toggle (which);
                                     } };
        item.isTicked = [isOn = actions.isMonitorSwitchOn, which = s.which]
        { return isOn && isOn (which); };

        // Only Speakers B can be disabled, and only when hasSpeakersB is given; otherwise it keeps
        // the default test, which always returns true.
        if (s.which == Switch::speakersB && actions.hasSpeakersB)
            item.isEnabled = actions.hasSpeakersB;

        table.add (std::move (item));
    }

    // Cmd+R and Cmd+Alt+R stay apart from Cmd+Shift+R (Invert Right Polarity) by their modifiers.
    table.add ({ 35, "Edit", "Recall Reference Level", key ('R', command), actions.recallReference });
    table.add ({ 36, "Edit", "Set Reference Level", key ('R', command | juce::ModifierKeys::altModifier), actions.storeReference });

    table.add ({ 13, "Edit", "Reset Clip Indicators", {}, actions.resetClipIndicators });
}

CommandTable::Submenu MainCommands::makeRecentFilesMenu (const Actions& actions)
{
    CommandTable::Submenu recent;
    recent.menu = "File";
    recent.name = "Open Recent";
    recent.separatorAfter = true;

    // The files the menu was last built from: an id means the file shown under it,
    // even when the list changed or a file vanished since.
    auto shown = std::make_shared<juce::Array<juce::File>>();

    // The shared list is refilled on each opening, so perform always resolves ids against the menu
    // as last shown.
    recent.build = [getRecentFiles = actions.getRecentFiles, shown]
    {
        juce::PopupMenu items;
        *shown = existingFiles (getRecentFiles());
        // Trimmed to maxFiles, so every file id stays inside the block that perform accepts.
        shown->removeRange (RecentFilesManager::maxFiles, shown->size());

        for (int i = 0; i < shown->size(); ++i)
            items.addItem (firstFileId + i, (*shown)[i].getFileName());

        if (shown->isEmpty())
        {
            // Id -1 and disabled, so it cannot be chosen, and perform would reject it anyway.
            items.addItem (-1, "(No Recent Files)", false);
        }
        else
        {
            items.addSeparator();
            items.addItem (clearId, "Clear Recent Files");
        }

        return items;
    };

    // actions is copied into the closure; the reference passed to makeRecentFilesMenu does not
    // last beyond that call.
    recent.perform = [actions, shown] (int id)
    {
        if (id == clearId)
        {
            actions.clearRecentFiles();
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon,
                                                    "Recent Files Cleared",
                                                    "The recent files list has been cleared.",
                                                    "OK");
            return true;
        }

        // An id outside the block is not one of this submenu's items.
        if (id < firstFileId || id >= firstFileId + RecentFilesManager::maxFiles)
            return false;

        // For example, id 1003 is position 2, the third file shown.
        const auto position = id - firstFileId;

        // An id inside the block but past the list as last built counts as handled, and nothing is
        // opened.
        if (position >= shown->size())
            return true;

        const auto file = (*shown)[position];

        // Checked again here, since the file may have been removed after the menu was built.
        if (file.existsAsFile())
        {
            actions.openRecentFile (file);
            return true;
        }

        // The warning is posted, and the file is dropped from the list at once, without waiting
        // for it to be dismissed.
        reportMissingRecentFile (file);
        actions.forgetRecentFile (file);
        return true;
    };

    return recent;
}

void MainCommands::openDocumentation()
{
    // Installed beside the application, in its bundle's resources.
    const auto guide = BundleInfo::getResourcesFolder().getChildFile ("user-guide.html");

    // existsAsFile is also false for a folder at that path, which gets the same warning.
    if (guide.existsAsFile())
        DesktopOpener::open (guide.getFullPathName());
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                "Documentation",
                                                "The user guide was not found at:\n" + guide.getFullPathName(),
                                                "OK");
}

void MainCommands::reportMissingRecentFile (const juce::File& file)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "File Not Found",
                                            "The file '" + file.getFileName() + "' no longer exists.",
                                            "OK");
}
