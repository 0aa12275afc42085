#pragma once

#include "config/SessionKeeper.h"
#include "remote/web/WebRemote.h"
#include "ui/WebRemoteTabContent.h"

#include <memory>

/** Connects the web remote to the session (its settings, PIN and paired phones),
    to the output pair's names and to its tab, and builds that tab. [message thread] */
class WebRemoteHooks final
{
public:
    using Tab = juce::Component::SafePointer<WebRemoteTabContent>;

    static void connect (WebRemote& web, SessionKeeper& session, RemoteCommands& commands, const juce::ComboBox& pairs, Tab& tab);
    static std::unique_ptr<TabContent> makeTab (WebRemote& web, SessionKeeper& session, Tab& tab);

private:
    /** Everything the tab shows, from the remote as it is now. */
    static void show (WebRemoteTabContent& tab, const WebRemote& web);

    WebRemoteHooks() = delete;
};
