#pragma once

#include "platform/PeriodicTicker.h"

#include <functional>
#include <memory>

/** Turns SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal)
    into an orderly quit on the message thread, so that the session is saved and the
    audio device closed as when the window is closed.
*/
class QuitSignalWatcher final
{
public:
    QuitSignalWatcher();
    ~QuitSignalWatcher();

    /** Called on the message thread once a quit signal arrived. */
    std::function<void()> onQuitRequested;

    /** Whether a quit signal arrived since the watcher was made. */
    static bool wasRequested() noexcept;

private:
    void check();

    std::unique_ptr<PeriodicTicker> ticker;

    JUCE_DECLARE_NON_COPYABLE (QuitSignalWatcher)
};
