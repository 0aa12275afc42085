#pragma once

#include "audio/AudioRouter.h"
#include "platform/ChangeOrigin.h"

#include <atomic>
#include <functional>

/** The one writer of the routed output pair: the pair selector, remote requests,
    loaded files and the device's bring-up set it here, and the selector and the
    remote control follow the hook. [message thread]
*/
class OutputPair final
{
public:
    OutputPair (AudioRouter& routerToUse, std::atomic<int>& routedPairToUse) noexcept
        : router (routerToUse), routed (routedPairToUse) {}

    /** A pair from 0; returns whether it changed. Only a change is routed and
        reported, with its origin. */
    bool set (int pair, ChangeOrigin origin);
    int get() const noexcept { return routed.load(); }

    std::function<void (int pair, ChangeOrigin origin)> onChanged;

private:
    AudioRouter& router;
    std::atomic<int>& routed;

    JUCE_DECLARE_NON_COPYABLE (OutputPair)
};
