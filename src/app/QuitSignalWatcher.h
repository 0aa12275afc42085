#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Turns SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal)
    into an orderly quit on the message thread, so that the session is saved and the
    audio device closed as when the window is closed.
*/
class QuitSignalWatcher final : private juce::Timer
{
public:
    QuitSignalWatcher();
    ~QuitSignalWatcher() override;

    /** Called on the message thread once a quit signal arrived. */
    std::function<void()> onQuitRequested;

    /** Whether a quit signal arrived since the watcher was made. */
    static bool wasRequested() noexcept;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (QuitSignalWatcher)
};
