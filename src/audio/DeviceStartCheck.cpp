#include "audio/DeviceStartCheck.h"

void DeviceStartCheck::arm (const DeviceReturn::Awaited& opened, std::uint64_t blocksNow) noexcept
{
    devices = opened;
    blocksAtOpen = blocksNow;
    opensAgain = 0;
    armed = true;
}

DeviceStartCheck::Verdict DeviceStartCheck::check (std::uint64_t blocksNow, const juce::String& shownInput, const juce::String& shownOutput) noexcept
{
    if (! DeviceReturn::sameChoice (shownInput, devices.input) || ! DeviceReturn::sameChoice (shownOutput, devices.output))
        armed = false;

    if (! armed)
        return Verdict::nothingToCheck;

    if (blocksNow != blocksAtOpen)
    {
        armed = false;
        return Verdict::started;
    }

    if (opensAgain < maxOpensAgain)
    {
        ++opensAgain;
        return Verdict::openAgain;
    }

    armed = false;
    return Verdict::givenUp;
}
