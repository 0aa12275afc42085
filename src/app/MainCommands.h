#pragma once

#include "app/CommandTable.h"
#include "audio/MonitorSection.h"
#include "ui/PanelLocation.h"

#include <functional>

/** The application's menus and shortcuts: fills a command table with every command
    and the recent-files submenu. What a command does reaches the system through the
    actions the main component gives. [message thread]
*/
class MainCommands final
{
public:
    struct Actions
    {
        std::function<void()> newFile, openFile, saveFile, saveFileAs;
        std::function<void()> clearAllNames, checkForUpdates, showAbout;
        std::function<void (PanelLocation)> togglePanel;
        std::function<juce::StringArray()> getRecentFiles;
        std::function<void (const juce::File&)> openRecentFile;
        /** A recent file that vanished after the menu was built. */
        std::function<void (const juce::File&)> forgetRecentFile;
        std::function<void()> clearRecentFiles;
        std::function<void()> toggleDim, toggleMute, resetClipIndicators;
        std::function<bool()> isDimmed, isMuted;
        std::function<void (MonitorSection::Switch)> toggleMonitorSwitch;
        std::function<bool (MonitorSection::Switch)> isMonitorSwitchOn;
        std::function<bool()> hasSpeakersB;
        std::function<void()> recallReference, storeReference;
        std::function<void()> toggleMeterBridge;
        std::function<bool()> isMeterBridgeForced;
    };

    static void fill (CommandTable& table, Actions actions);

    /** What the File menu does while a studio session manager keeps the document. */
    struct ManagedActions
    {
        /** Saves this client into the manager's folder. */
        std::function<void()> saveClient;
        /** Asks the manager to save the whole session; none when it takes no such request. */
        std::function<void()> saveSession;
    };

    /** The File menu under a session manager: New is disabled (the document is the
        session's), Open and Save As import and export configuration files, Save saves
        into the session, and "Save Session" appears when the manager takes it. */
    static void adaptToSessionManager (CommandTable& table, ManagedActions actions);

    /** The user guide beside the application, opened; a warning when it is missing. */
    static void openDocumentation();

    /** Says that a recent file vanished; the caller drops it from the list. */
    static void reportMissingRecentFile (const juce::File& file);

private:
    static CommandTable::Submenu makeRecentFilesMenu (const Actions& actions);
    /** Dim, mute (ticked while on) and the clip indicators' reset, in the Edit menu. */
    static void addMonitorCommands (CommandTable& table, const Actions& actions);

    MainCommands() = delete;
};
