/*
 * Turns quit signals into a call on the message thread. The signal handler only sets a lock-free
 * atomic flag, because little else may run inside a handler. A ticker made in the constructor
 * polls the flag and calls onQuitRequested once. The destructor stops polling and puts the default
 * handlers back.
 */
#include "app/QuitSignalWatcher.h"

#include <atomic>
#include <csignal>

namespace
{
std::atomic<bool> quitRequested { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void handleQuitSignal (int)
{
    quitRequested.store (true);
}

constexpr int quitSignals[] = { SIGTERM, SIGINT, SIGHUP };
} // namespace

QuitSignalWatcher::QuitSignalWatcher()
{
    // Cleared on construction, so wasRequested reports only signals that arrived since this
    // watcher was made.
    quitRequested.store (false);

    struct sigaction action
    {
    };
    action.sa_handler = handleQuitSignal;
    sigemptyset (&action.sa_mask);

    for (const auto signal : quitSignals)
        sigaction (signal, &action, nullptr);

    ticker = std::make_unique<PeriodicTicker> (100, [this]
                                               { check(); });
}

QuitSignalWatcher::~QuitSignalWatcher()
{
    ticker.reset();

    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset (&action.sa_mask);

    for (const auto signal : quitSignals)
        sigaction (signal, &action, nullptr);
}

bool QuitSignalWatcher::wasRequested() noexcept
{
    return quitRequested.load();
}

void QuitSignalWatcher::check()
{
    if (! quitRequested.load())
        return;

    // The ticker is dropped before the callback, so onQuitRequested runs only once even if the
    // flag stays set.
    ticker.reset();

    if (onQuitRequested)
        onQuitRequested();
}
