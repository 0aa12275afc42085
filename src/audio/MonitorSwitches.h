#pragma once

#include "audio/AudioRouter.h"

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

    /** Returns whether the state changed; only a change is reported. */
    bool setDim (bool on);
    bool setMute (bool on);
    void toggleDim() { setDim (! isDimmed()); }
    void toggleMute() { setMute (! isMuted()); }

    bool isDimmed() const noexcept { return router.isDimmed(); }
    bool isMuted() const noexcept { return router.isMuted(); }

    std::function<void (bool on)> onDimChanged;
    std::function<void (bool on)> onMuteChanged;

private:
    AudioRouter& router;

    JUCE_DECLARE_NON_COPYABLE (MonitorSwitches)
};
