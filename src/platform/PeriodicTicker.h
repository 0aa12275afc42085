#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** Calls a function on the message thread once a period. On Linux a kernel timer
    wakes the message loop itself: no timer thread and no posted message come in
    between, which halves the wake-ups of a frequent tick, and the period does not
    drift. Periods missed while the message thread was busy are not made up.
    Elsewhere, or without a message loop, it is a plain timer. [message thread]
*/
class PeriodicTicker final
{
public:
    PeriodicTicker (int periodMs, std::function<void()> onTickToCall);
    ~PeriodicTicker();

    int getPeriodMs() const noexcept { return periodMs; }
    /** Whether the kernel timer drives it (not the fallback timer). */
    bool isKernelTimer() const noexcept { return fd >= 0; }

private:
    struct FallbackTimer;

    void readExpirations();

    const int periodMs;
    std::function<void()> onTick;
    int fd = -1;
    std::unique_ptr<FallbackTimer> fallback;

    JUCE_DECLARE_NON_COPYABLE (PeriodicTicker)
};
