#pragma once

namespace juce
{
// The framework's own step of its dispatch loop (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Runs the message loop for a while, so that posted calls, change messages and
    timers of the code under test run as they would in the app. */
void pumpMessages (int milliseconds);
