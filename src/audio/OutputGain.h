#pragma once

#include "audio/AudioRouter.h"
#include "platform/ChangeOrigin.h"

#include <functional>

/** The one writer of the output gain: the fader, remote requests, the session and
    loaded files set it here, and the fader and the remote control follow the hook.
    [message thread]
*/
class OutputGain final
{
public:
    explicit OutputGain (AudioRouter& routerToUse) noexcept
        : router (routerToUse) {}

    /** A linear gain (0…10, already checked); returns whether it changed. Only a
        change is routed and reported, with its origin. */
    bool set (float gain, ChangeOrigin origin);
    float get() const noexcept { return router.getGain(); }

    std::function<void (float gain, ChangeOrigin origin)> onChanged;

private:
    AudioRouter& router;

    JUCE_DECLARE_NON_COPYABLE (OutputGain)
};
