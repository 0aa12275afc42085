/*
 * Wires the web remote in both directions. The session's settings and saved pairing go into the
 * remote, and the remote's events refresh its tab through a SafePointer that is null until makeTab
 * fills it or after the tab is deleted. Pairing changes are written back to the session. connect
 * keeps references to web, session, pairs and tab inside callbacks, so all of them must outlive
 * those callbacks.
 */
#include "app/WebRemoteHooks.h"

void WebRemoteHooks::show (WebRemoteTabContent& tab, const WebRemote& web)
{
    tab.setStatus (web.getStatusText());
    tab.setUrl (web.isListening() ? web.getUrl() : juce::String(), web.isListening() && ! web.getUrl().startsWith ("http://127."));
    tab.setPin (web.getPin());
    tab.setPhones (web.getConnectedPhones());
    tab.setAdvertisingStatus (web.getAdvertisingStatus());
}

void WebRemoteHooks::connect (WebRemote& web, SessionKeeper& session, RemoteCommands& commands, const juce::ComboBox& pairs, Tab& tab)
{
    // The items are read on every call, so the names follow whatever the combo box holds at that
    // moment.
    commands.getPairNames = [&pairs]
    {
        juce::StringArray names;

        for (int i = 0; i < pairs.getNumItems(); ++i)
            names.add (pairs.getItemText (i));

        return names;
    };

    const auto refresh = [&tab, &web]
    {
        if (tab != nullptr)
            show (*tab, web);
    };

    web.onStatusChanged = [refresh] (bool, const juce::String&)
    { refresh(); };
    web.onPhonesChanged = refresh;
    web.onAdvertisingChanged = [refresh] (const juce::String&)
    { refresh(); };
    // The PIN and token hashes are stored in the session before the tab is refreshed.
    web.onPairingChanged = [&web, &session, refresh]
    {
        session.setWebRemotePairing (web.getPin(), web.getTokenHashes());
        refresh();
    };
    session.onApplyWebRemote = [&web] (const WebRemoteSettings& settings)
    { web.apply (settings); };

    const auto& config = session.getConfig();
    // The saved pairing is restored before the settings are applied.
    web.restorePairing (config.webRemotePin, config.webRemoteTokens);
    web.apply (session.getWebRemoteSettings());
}

std::unique_ptr<TabContent> WebRemoteHooks::makeTab (WebRemote& web, SessionKeeper& session, Tab& tab)
{
    auto content = std::make_unique<WebRemoteTabContent>();
    // The SafePointer is set before show runs and before the tab is returned, so refresh callbacks
    // reach it from the start.
    tab = content.get();
    const auto settings = session.getWebRemoteSettings();
    content->setEnabled (settings.enabled);
    content->setPort (settings.port);
    show (*content, web);

    content->onEnabledChanged = [&session] (bool enabled)
    { session.setWebRemoteEnabled (enabled); };
    content->onPortChanged = [&session] (int port)
    { session.setWebRemotePort (port); };
    content->onNewPin = [&web]
    { web.makeNewPin(); };
    content->onForgetPairedPhones = [&web]
    { web.forgetPairedPhones(); };

    return content;
}
