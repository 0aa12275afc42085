/*
 * Wires a session manager's client to the main window after the window is built: the session
 * keeper's unsaved state goes to the client, the client's save, show and hide requests reach the
 * keeper and the window, and the File menu and footer are switched to the managed mode. setShown
 * is the one path that changes visibility, so the window and the manager's view of it stay in
 * step.
 */
#include "app/ManagedSessionHooks.h"

#include "app/MainCommands.h"
#include "app/MainComponent.h"

void ManagedSessionHooks::connect (NsmClient& client, MainWindow& window)
{
    auto& main = window.getMainComponent();
    auto& session = main.getSessionKeeper();

    // Every change of unsaved state is forwarded as it happens, so the manager never has to poll
    // for it.
    session.onDirtyChanged = [&client] (bool dirty)
    { client.reportDirty (dirty); };

    client.onSave = [&session]
    { return session.saveNow(); };
    client.onShowGui = [&client, &window]
    { setShown (client, window, true); };
    client.onHideGui = [&client, &window]
    { setShown (client, window, false); };
    // Closing the window is no quit here: only the manager ends the client.
    window.onCloseButton = [&client, &window]
    { setShown (client, window, false); };

    MainCommands::ManagedActions actions;
    // The client is reported clean only when saveNow returns an empty result; any other result
    // leaves it marked as changed.
    actions.saveClient = [&client, &session]
    {
        if (session.saveNow().isEmpty())
            client.reportDirty (false);
    };

    // Without this capability, saveSession stays empty for the commands to handle.
    if (client.managerCanSaveSession())
        actions.saveSession = [&client]
        { client.requestSessionSave(); };

    MainCommands::adaptToSessionManager (main.getCommands(), std::move (actions));
    main.getFooter().setSession (client.getDisplayName());

    if (session.getConfig().windowShown)
        setShown (client, window, true);
}

NsmClient::Outcome ManagedSessionHooks::answerOpen (SessionKeeper::Restored restored)
{
    if (restored == SessionKeeper::Restored::unreadable)
        return { NsmClient::badProject, "config.xml could not be read; it was kept aside and defaults are used" };

    return {};
}

void ManagedSessionHooks::setShown (NsmClient& client, MainWindow& window, bool shown)
{
    // Asking for the state the window already has does nothing, so the manager is not told the
    // same thing twice.
    if (shown == window.isVisible())
        return;

    window.setVisible (shown);

    // Unmapped also when something brought it to the front while hidden.
    if (auto* peer = window.getPeer(); peer != nullptr && ! shown)
        peer->setVisible (false);

    if (shown)
        window.toFront (true);

    juce::Logger::writeToLog (shown ? "Session manager: window shown" : "Session manager: window hidden");
    client.reportGuiShown (shown);
}
