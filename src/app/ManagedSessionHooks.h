#pragma once

#include "app/MainWindow.h"
#include "config/SessionKeeper.h"
#include "nsm/NsmClient.h"

/** Connects a studio session manager's client to the window its open built: saves
    on request and by Save, unsaved changes reported, the window shown and hidden by
    the manager (and hidden by its close button), the File menu adapted and the
    session's name in the footer. [message thread]
*/
class ManagedSessionHooks final
{
public:
    /** Also shows the window when the session saved it shown. */
    static void connect (NsmClient& client, MainWindow& window);

    /** The answer to the manager's open once the session was read: an unreadable
        state (kept aside, defaults used) is the protocol's bad project. */
    static NsmClient::Outcome answerOpen (SessionKeeper::Restored restored);

    /** Maps or unmaps the window and tells the manager. */
    static void setShown (NsmClient& client, MainWindow& window, bool shown);

private:
    ManagedSessionHooks() = delete;
};
