#pragma once

#include <functional>

namespace juce
{
// The framework's own step of its dispatch loop (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Runs the message loop for a while, so that posted calls, change messages and
    timers of the code under test run as they would in the app. */
void pumpMessages (int milliseconds);

/** Runs the message loop until `done` holds or the deadline passes; whether it holds. */
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 10000);

/** Runs the message loop until a timer of `milliseconds` started now has fired. Timers
    share one queue, so one started earlier for no longer has fired by then and one for
    longer has not, however slow the run: a span of the code's timers, not of the clock. */
bool pumpTimerSpan (int milliseconds);
