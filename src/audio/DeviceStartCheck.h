#pragma once

#include "audio/DeviceReturn.h"

#include <cstdint>

/** Whether devices just reopened really started. A JACK client whose activation
    failed (another client joining a fresh server at the same moment can cause it)
    reports itself open and playing but is never called: only blocks that were
    processed show that it runs. Asks for a few new opens, then gives up on the
    quick pace and keeps asking at a slow one until the devices start or the user
    chooses others. [message thread]
*/
class DeviceStartCheck final
{
public:
    enum class Verdict
    {
        nothingToCheck,
        waiting,
        started,
        openAgain,
        givenUp
    };

    static constexpr int maxOpensAgain = 3;
    /** The pace of the opens once the quick ones are used up. */
    static constexpr double slowOpenIntervalMs = 5000.0;

    /** Starts checking devices about to be opened, with this many blocks processed
        before the open. */
    void arm (const DeviceReturn::Awaited& opened, std::uint64_t blocksNow, double nowMs) noexcept;
    /** Checks again: the devices are about to be opened once more. */
    void rearm (std::uint64_t blocksNow, double nowMs) noexcept;

    /** At least a tick after the open: started once a block ran, else opens again
        until the limit, gives up, then opens again at the slow pace; each step is
        logged. Devices chosen since, as the selectors show them, are the user's to
        judge: nothing to check. */
    Verdict check (std::uint64_t blocksNow, double nowMs, const juce::String& shownInput, const juce::String& shownOutput);

    bool isArmed() const noexcept { return armed; }
    /** Past the quick opens and still checking. */
    bool hasGivenUp() const noexcept { return armed && givenUp; }
    const DeviceReturn::Awaited& getDevices() const noexcept { return devices; }

private:
    void stopOnOtherChoice (const juce::String& shownInput, const juce::String& shownOutput) noexcept;

    DeviceReturn::Awaited devices;
    std::uint64_t blocksAtOpen = 0;
    double openedAtMs = 0.0;
    int opensAgain = 0;
    bool armed = false, givenUp = false;
};
