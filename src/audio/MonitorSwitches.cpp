#include "audio/MonitorSwitches.h"

namespace
{
bool store (std::atomic<bool>& word, bool on, const std::function<void (bool)>& hook, const char* logOn, const char* logOff)
{
    if (word.exchange (on) == on)
        return false;

    juce::Logger::writeToLog (on ? logOn : logOff);

    if (hook)
        hook (on);

    return true;
}
} // namespace

bool MonitorSwitches::setDim (bool on)
{
    return store (router.dimmed, on, onDimChanged, "Output dimmed (-20 dB)", "Output dim off");
}

bool MonitorSwitches::setMute (bool on)
{
    return store (router.muted, on, onMuteChanged, "Output muted", "Output mute off");
}
