// The periodic ticker: called on the message thread by the loop itself, stopped
// by its destruction, and no burst of calls after the loop was held up.

#include "platform/PeriodicTicker.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
struct TickCount
{
    int ticks = 0;
    bool allOnMessageThread = true;

    std::function<void()> counter()
    {
        return [this]
        {
            ++ticks;
            allOnMessageThread = allOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        };
    }
};
} // namespace

TEST (PeriodicTicker, TicksOnTheMessageThreadFromTheKernelTimer)
{
    TickCount count;
    PeriodicTicker ticker (5, count.counter());

    EXPECT_TRUE (ticker.isKernelTimer());
    EXPECT_TRUE (pumpUntil ([&]
                            { return count.ticks >= 5; }));
    EXPECT_TRUE (count.allOnMessageThread);
}

TEST (PeriodicTicker, StopsWhenDestroyed)
{
    TickCount count;
    auto ticker = std::make_unique<PeriodicTicker> (5, count.counter());
    ASSERT_TRUE (pumpUntil ([&]
                            { return count.ticks >= 1; }));

    ticker.reset();
    const auto before = count.ticks;
    pumpMessages (50);
    EXPECT_EQ (count.ticks, before);
}

TEST (PeriodicTicker, PeriodsMissedWhileTheLoopWasHeldUpComeAsOneTick)
{
    TickCount count;
    PeriodicTicker ticker (5, count.counter());
    ASSERT_TRUE (pumpUntil ([&]
                            { return count.ticks >= 1; }));

    // Ten periods pass without the loop.
    juce::Thread::sleep (50);
    const auto before = count.ticks;

    while (juce::dispatchNextMessageOnSystemQueue (true))
        if (count.ticks > before + 1)
            break;

    EXPECT_EQ (count.ticks, before + 1);
}
