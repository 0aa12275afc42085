#pragma once

#include "audio/DeviceReturn.h"

#include <cstdint>

/** Whether devices just reopened really started. A JACK client whose activation
    failed (another client joining a fresh server at the same moment can cause it)
    reports itself open and playing but is never called: only blocks that were
    processed show that it runs. Asks for a few new opens before it gives up.
    [message thread]
*/
class DeviceStartCheck final
{
public:
    enum class Verdict
    {
        nothingToCheck,
        started,
        openAgain,
        givenUp
    };

    static constexpr int maxOpensAgain = 3;

    /** Starts checking devices about to be opened, with this many blocks processed
        before the open. */
    void arm (const DeviceReturn::Awaited& opened, std::uint64_t blocksNow) noexcept;
    /** Checks again: the devices are about to be opened once more. */
    void rearm (std::uint64_t blocksNow) noexcept { blocksAtOpen = blocksNow; }

    /** At least a tick after the open: started once a block ran, else opens again
        until the limit. Devices chosen since, as the selectors show them, are the
        user's to judge: nothing to check. */
    Verdict check (std::uint64_t blocksNow, const juce::String& shownInput, const juce::String& shownOutput) noexcept;

    bool isArmed() const noexcept { return armed; }
    const DeviceReturn::Awaited& getDevices() const noexcept { return devices; }

private:
    DeviceReturn::Awaited devices;
    std::uint64_t blocksAtOpen = 0;
    int opensAgain = 0;
    bool armed = false;
};
