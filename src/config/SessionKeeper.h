#pragma once

#include "config/AppConfig.h"
#include "config/ConfigFile.h"

#include <juce_events/juce_events.h>

#include <functional>

/** Keeps the session: reads "config.xml" at start, writes it a second after a
    change and at quit, maps the set-up to and from configuration files, and holds
    the gain policy and the OSC settings' bookkeeping. It reaches the running system
    only through its hooks. [message thread]
*/
class SessionKeeper final : private juce::Timer
{
public:
    explicit SessionKeeper (AppConfig& configToUse);
    ~SessionKeeper() override;

    /** Reads the session file; a missing one leaves the defaults, and so does a
        broken one, which is first moved aside. False when there was no session
        file: a first start. */
    bool restore();
    /** Gathers the live state and writes the session file, when anything changed. */
    void save();
    /** Marks the session changed; it is written a second after the first change
        not yet written, so that a kill loses at most that second. */
    void markChanged();

    /** How long a change waits to be written. */
    static constexpr int saveDelayMs = 1000;

    /** Moves an unreadable session file to "config.xml.unreadable-<YYYYMMDD-HHMMSS>"
        beside it, byte for byte; returns where it went, or nothing when it stayed. */
    static juce::File keepUnreadable (const juce::File& file, juce::Time when);

    /** The restored gain through the policy (not a number: unity; else 0..10, logged). */
    void restoreGain();
    static float limitGain (float gain);

    /** The live set-up, as a configuration file keeps it. */
    void gatherConfiguration (ConfigFile& file);
    /** A loaded configuration file, applied in order: devices, names, gain, dim and mute, pair, OSC. */
    void applyConfiguration (const ConfigFile& file);

    //==============================================================================
    void setOSCEnabled (bool enabled);
    void setOSCListenPort (int port);
    /** Listen on this computer only (loopback) or on every interface. */
    void setOSCLoopbackOnly (bool loopbackOnly);
    void setOSCFeedbackTarget (const juce::String& ip, int port);
    /** The stored OSC settings with the given enabled state. */
    OSCSettings getOSCSettings (bool enabled) const;

    //==============================================================================
    void forgetRecentFile (const juce::File& file);
    void clearRecentFiles();

    AppConfig& getConfig() noexcept { return config; }
    SetupRecord& getSetup() noexcept { return config.setup; }

    //==============================================================================
    /** A name still being typed belongs to what is saved. */
    std::function<void()> onCommitPendingEdits;
    /** Fills in what the running system holds: devices, pair, gain and panels. */
    std::function<void (AppConfig&)> onCaptureLive;

    std::function<void (const juce::String& input, const juce::String& output)> onChooseDevices;
    std::function<void (const std::map<int, juce::String>& names)> onReplaceNames;
    std::function<void (float gain)> onApplyGain;
    std::function<void (bool dim, bool mute)> onApplyDimAndMute;
    /** The pair of a loaded file: chosen once the device switch rebuilt the pair list. */
    std::function<void (int pair)> onChoosePairLater;
    std::function<void (const OSCSettings&)> onApplyOSC;
    std::function<void (const juce::String& ip, int port)> onFeedbackTargetChanged;
    /** A file's OSC settings: the settings tab shows them. */
    std::function<void (const OSCSettings&)> onOSCSettingsLoaded;
    /** The session file could not be read and was kept there: the user is told. */
    std::function<void (const juce::File& kept)> onUnreadableSessionKept;

private:
    void timerCallback() override;
    void writeIfChanged();

    AppConfig& config;

    JUCE_DECLARE_NON_COPYABLE (SessionKeeper)
};
