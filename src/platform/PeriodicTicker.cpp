/*
 * Drives onTick from a Linux timerfd registered with the framework's event loop when that can be
 * set up, and from a juce::Timer otherwise. The constructor arms exactly one of the two, and fd >=
 * 0 tells which one runs.
 */
#include "platform/PeriodicTicker.h"

#if JUCE_LINUX
    #include <sys/timerfd.h>
    #include <unistd.h>
#endif

struct PeriodicTicker::FallbackTimer final : public juce::Timer
{
    explicit FallbackTimer (PeriodicTicker& t)
        : ticker (t) {}
    void timerCallback() override { ticker.onTick(); }
    PeriodicTicker& ticker;
};

// A period below 1 ms is raised to 1, since a zero interval would leave the kernel timer disarmed.
PeriodicTicker::PeriodicTicker (int periodMsToUse, std::function<void()> onTickToCall)
    : periodMs (juce::jmax (1, periodMsToUse)), onTick (std::move (onTickToCall))
{
#if JUCE_LINUX
    // The loop only exists once the framework's message manager does.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        fd = ::timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);

    if (fd >= 0)
    {
        itimerspec period {};
        period.it_interval.tv_sec = periodMs / 1000;
        // For 1500 ms this gives 1 s and 500 * 1000000 = 500000000 ns.
        period.it_interval.tv_nsec = (long) (periodMs % 1000) * 1000000L;
        // The first expiry comes one period after arming, like the later ones; a zero it_value
        // would leave the timer disarmed.
        period.it_value = period.it_interval;

        if (::timerfd_settime (fd, 0, &period, nullptr) == 0)
        {
            juce::LinuxEventLoop::registerFdCallback (fd, [this] (int)
                                                      { readExpirations(); });
            return;
        }

        ::close (fd);
        // Reset, so that isKernelTimer() reports false and the destructor does not close it a
        // second time.
        fd = -1;
    }
#endif

    fallback = std::make_unique<FallbackTimer> (*this);
    fallback->startTimer (periodMs);
}

PeriodicTicker::~PeriodicTicker()
{
#if JUCE_LINUX
    if (fd >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (fd);
        ::close (fd);
    }
#endif

    if (fallback != nullptr)
        fallback->stopTimer();
}

void PeriodicTicker::readExpirations()
{
#if JUCE_LINUX
    uint64_t expirations = 0;

    // Nothing to read: another wake-up of the loop came first.
    if (::read (fd, &expirations, sizeof (expirations)) != (ssize_t) sizeof (expirations) || expirations == 0)
        return;
#endif

    onTick();
}
