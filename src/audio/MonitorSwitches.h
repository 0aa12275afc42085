#pragma once

#include "audio/AudioRouter.h"
#include "platform/ChangeOrigin.h"

#include <functional>

/** The one writer of dim and mute: every path (button, menu, OSC, session, file)
    sets them here, and the views and the remote control follow the hooks.
    [message thread]
*/
class MonitorSwitches final
{
public:
    explicit MonitorSwitches (AudioRouter& routerToUse) noexcept
        : router (routerToUse) {}

    /** Returns whether the state changed; only a change is reported, with its origin. */
    bool setDim (bool on, ChangeOrigin origin = ChangeOrigin::window());
    bool setMute (bool on, ChangeOrigin origin = ChangeOrigin::window());
    void toggleDim() { setDim (! isDimmed()); }
    void toggleMute() { setMute (! isMuted()); }

    bool isDimmed() const noexcept { return router.isDimmed(); }
    bool isMuted() const noexcept { return router.isMuted(); }

    std::function<void (bool on, ChangeOrigin origin)> onDimChanged;
    std::function<void (bool on, ChangeOrigin origin)> onMuteChanged;

private:
    AudioRouter& router;

    JUCE_DECLARE_NON_COPYABLE (MonitorSwitches)
};
