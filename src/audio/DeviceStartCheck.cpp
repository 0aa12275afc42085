/*
 * Judges, after each open, whether the devices really run, by comparing the processed-block count
 * with the count taken at the open. arm() records the devices and resets the tries, rearm()
 * restarts the count before each later open, and check() returns the next step.
 */
#include "audio/DeviceStartCheck.h"

void DeviceStartCheck::arm (const DeviceReturn::Awaited& opened, std::uint64_t blocksNow, double nowMs) noexcept
{
    devices = opened;
    opensAgain = 0;
    armed = true;
    givenUp = false;
    rearm (blocksNow, nowMs);
}

void DeviceStartCheck::rearm (std::uint64_t blocksNow, double nowMs) noexcept
{
    blocksAtOpen = blocksNow;
    openedAtMs = nowMs;
}

void DeviceStartCheck::stopOnOtherChoice (const juce::String& shownInput, const juce::String& shownOutput) noexcept
{
    if (! DeviceReturn::sameChoice (shownInput, devices.input) || ! DeviceReturn::sameChoice (shownOutput, devices.output))
        armed = false;
}

DeviceStartCheck::Verdict DeviceStartCheck::check (std::uint64_t blocksNow, double nowMs, const juce::String& shownInput, const juce::String& shownOutput)
{
    stopOnOtherChoice (shownInput, shownOutput);

    if (! armed)
        return Verdict::nothingToCheck;

    const auto name = "Audio device '" + DeviceReturn::nameOf (devices) + "'";

    // Any block since the open proves the devices run; "started" is logged only if the quick opens
    // were already given up.
    if (blocksNow != blocksAtOpen)
    {
        armed = false;

        if (givenUp)
            juce::Logger::writeToLog (name + " started");

        return Verdict::started;
    }

    if (opensAgain < maxOpensAgain)
    {
        ++opensAgain;
        juce::Logger::writeToLog (name + " did not start - opening it again");
        return Verdict::openAgain;
    }

    if (! givenUp)
    {
        givenUp = true;
        juce::Logger::writeToLog (name + " did not start");
        return Verdict::givenUp;
    }

    // After three quick reopens and one give-up, a new open is asked for only once 5000 ms have
    // passed since the last arm or rearm.
    if (nowMs - openedAtMs < slowOpenIntervalMs)
        return Verdict::waiting;

    juce::Logger::writeToLog (name + " still did not start - opening it again");
    return Verdict::openAgain;
}
