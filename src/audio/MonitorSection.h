#pragma once

#include "audio/AudioRouter.h"
#include "platform/ChangeOrigin.h"

#include <functional>

/** The one writer of the monitor section beyond dim, mute and the gain: mono, swap,
    the polarity of each side, the speaker set, Speakers B's pair, the trim of each
    set and the stored reference level. Every path sets them here; the views, the
    menu and the remote control follow the hooks, told once per real change.
    [message thread]
*/
class MonitorSection final
{
public:
    enum class Switch
    {
        mono,
        swap,
        polarityLeft,
        polarityRight,
        /** On: Speakers B plays, A is silent. */
        speakersB
    };

    static constexpr float minTrimDb = -20.0f;
    static constexpr float maxTrimDb = 6.0f;
    static constexpr int maxPair = 63;

    explicit MonitorSection (AudioRouter& routerToUse) noexcept
        : router (routerToUse) {}

    /** Returns whether it changed. Speakers B without a pair is refused. */
    bool setSwitch (Switch which, bool on, ChangeOrigin origin = ChangeOrigin::window());
    bool isOn (Switch which) const noexcept;
    void toggle (Switch which) { setSwitch (which, ! isOn (which)); }

    /** -1 (none) to 63. Taking B's pair away while B plays goes back to A first. */
    bool setSpeakersBPair (int pair, ChangeOrigin origin = ChangeOrigin::window());
    int getSpeakersBPair() const noexcept { return router.speakersBPair.load(); }

    /** A set's trim in dB, -20 to +6 (other values are refused). */
    bool setTrimDb (bool speakersB, float dB, ChangeOrigin origin = ChangeOrigin::window());
    float getTrimDb (bool speakersB) const noexcept { return speakersB ? trimBDb : trimADb; }

    /** The stored listening level in dB as the remote control speaks it (-100 is silence). */
    bool setReferenceDb (float dB, ChangeOrigin origin = ChangeOrigin::window());
    float getReferenceDb() const noexcept { return referenceDb; }

    std::function<void (Switch which, bool on, ChangeOrigin origin)> onSwitchChanged;
    std::function<void (int pair, ChangeOrigin origin)> onSpeakersBPairChanged;
    std::function<void (bool speakersB, float dB, ChangeOrigin origin)> onTrimChanged;
    std::function<void (float dB, ChangeOrigin origin)> onReferenceChanged;

    /** The switch's name in the log and the menu. */
    static const char* nameOf (Switch which) noexcept;

private:
    AudioRouter& router;
    float trimADb = 0.0f, trimBDb = 0.0f, referenceDb = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (MonitorSection)
};
