/*
 * Sets dim and mute through one helper. It writes the router's word and, only when the value
 * actually changes, logs the matching line and calls the hook with the origin.
 */
#include "audio/MonitorSwitches.h"

namespace
{
bool store (std::atomic<bool>& word, bool on, ChangeOrigin origin, const std::function<void (bool, ChangeOrigin)>& hook, const char* logOn, const char* logOff)
{
    if (word.exchange (on) == on)
        return false;

    juce::Logger::writeToLog (on ? logOn : logOff);

    if (hook)
        hook (on, origin);

    return true;
}
} // namespace

bool MonitorSwitches::setDim (bool on, ChangeOrigin origin)
{
    return store (router.dimmed, on, origin, onDimChanged, "Output dimmed (-20 dB)", "Output dim off");
}

bool MonitorSwitches::setMute (bool on, ChangeOrigin origin)
{
    return store (router.muted, on, origin, onMuteChanged, "Output muted", "Output mute off");
}
