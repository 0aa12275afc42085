/*
 * Drives the framework's message queue by hand in tests, one dispatch step at a time. The calling
 * thread sleeps 1 ms whenever the queue is empty. pumpMessages runs for a fixed time, pumpUntil
 * runs until a condition holds or a deadline passes, and pumpTimerSpan uses pumpUntil to wait for
 * a timer of its own.
 */
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool pumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        // done is checked before the deadline, so a condition that already holds returns true even
        // with a timeout of 0.
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

bool pumpTimerSpan (int milliseconds)
{
    // The flag is shared, so the timer's lambda can still write to it if the wait gives up before
    // it fires.
    auto fired = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (milliseconds, [fired]
                                 { *fired = true; });
    // The one-minute margin makes the timer's firing decide the end, not the clock. false means
    // even that margin ran out.
    return pumpUntil ([fired]
                      { return *fired; },
                      milliseconds + 60000);
}
