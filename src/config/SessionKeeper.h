#pragma once

#include "config/AppConfig.h"
#include "config/ConfigFile.h"
#include "config/WebRemoteSettings.h"
#include "platform/FileWriterThread.h"

#include <juce_events/juce_events.h>

#include <functional>

/** Keeps the session: reads "config.xml" at start and, every tick and at quit,
    compares the record it would write with the one last written, so that no change
    needs to be announced to be kept. It maps the set-up to and from configuration
    files, and holds the gain policy and the OSC settings' bookkeeping. It reaches the
    running system only through its hooks. [message thread]
*/
class SessionKeeper final : private juce::Timer
{
public:
    explicit SessionKeeper (AppConfig& configToUse);
    ~SessionKeeper() override;

    enum class Restored
    {
        firstStart,
        restored,
        unreadable
    };

    /** Reads the session file; a missing one leaves the defaults, and so does a
        broken one, which is first moved aside. */
    Restored restore();
    /** What the last restore() found. */
    Restored getRestored() const noexcept { return restored; }
    /** Starts the ticks that write what changed, once the window is built. */
    void startAutosave();
    /** Writes the live state on the writer thread when it differs from what is on
        disk; a failed write is tried again after retryDelayMs without a new change. */
    void writeChanges();
    /** At quit: a name being typed is kept too, and the write is waited for. True
        when the session file holds the live state. Under a session manager a quit
        writes nothing (it may be an abort): true. */
    bool save();

    /** Under a studio session manager (SessionName::isManaged()) the session is
        written only when it asks, or the user saves; the ticks only compare the live
        state with what was opened or last saved, and report a change of that. */
    bool isManaged() const noexcept { return managed; }
    /** Writes the live state now and waits for it (the manager's save, or Save);
        empty when written, else why not. */
    juce::String saveNow();

    /** How often the live state is compared with the file: a kill loses at most this. */
    static constexpr int tickMs = 1000;
    static constexpr int retryDelayMs = 3000;

    /** Why the last write failed; empty once a write succeeded. */
    const juce::String& getSaveProblem() const noexcept { return saveProblem; }

    /** Moves an unreadable session file to "config.xml.unreadable-<YYYYMMDD-HHMMSS>"
        beside it, byte for byte; returns where it went, or nothing when it stayed. */
    static juce::File keepUnreadable (const juce::File& file, juce::Time when);

    /** The restored gain through the policy (not a number: unity; else 0..10, logged). */
    void restoreGain();
    static float limitGain (float gain);

    /** The live set-up, as a configuration file keeps it. */
    void gatherConfiguration (ConfigFile& file);
    /** A loaded configuration file, applied in order: devices, names, links, gain, dim and mute, pair, OSC. */
    void applyConfiguration (const ConfigFile& file);

    //==============================================================================
    void setOSCEnabled (bool enabled);
    void setOSCListenPort (int port);
    /** Listen on this computer only (loopback) or on every interface. */
    void setOSCLoopbackOnly (bool loopbackOnly);
    void setOSCFeedbackTarget (const juce::String& ip, int port);
    /** The stored OSC settings with the given enabled state. */
    OSCSettings getOSCSettings (bool enabled) const;

    void setWebRemoteEnabled (bool enabled);
    void setWebRemotePort (int port);
    /** The web remote's settings; where it listens is the OSC server's choice. */
    WebRemoteSettings getWebRemoteSettings() const;
    /** The PIN or the paired phones changed. */
    void setWebRemotePairing (const juce::String& pin, const juce::StringArray& tokenHashes);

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
    std::function<void (const std::set<int>& links)> onReplaceLinks;
    std::function<void (float gain)> onApplyGain;
    std::function<void (bool dim, bool mute)> onApplyDimAndMute;
    /** The pair of a loaded file: chosen once the device switch rebuilt the pair list. */
    std::function<void (int pair)> onChoosePairLater;
    std::function<void (const OSCSettings&)> onApplyOSC;
    std::function<void (const WebRemoteSettings&)> onApplyWebRemote;
    std::function<void (const juce::String& ip, int port)> onFeedbackTargetChanged;
    /** A file's OSC settings: the settings tab shows them. */
    std::function<void (const OSCSettings&)> onOSCSettingsLoaded;
    /** The session file could not be read and was kept there: the user is told. */
    std::function<void (const juce::File& kept)> onUnreadableSessionKept;
    /** A write failed (the reason), or succeeded again after a failure (empty). */
    std::function<void (const juce::String& problem)> onSaveProblemChanged;
    /** Under a manager: the live state now differs from what was opened or saved
        (true), or matches it again (false). Not called for a save, which makes it clean. */
    std::function<void (bool dirty)> onDirtyChanged;

private:
    void timerCallback() override;
    juce::String gatherLive();
    void written (const juce::String& text, const juce::String& problem);
    void compareWithSaved();
    Restored readSession();

    AppConfig& config;
    const bool managed;
    Restored restored = Restored::firstStart;
    /** Under a manager: the state taken as saved, and whether the live one differs. */
    juce::String clean;
    bool cleanTaken = false, dirty = false;
    juce::String lastWritten, inFlight, lastFailed, saveProblem;
    juce::uint32 failedAt = 0;
    FileWriterThread writer;

    JUCE_DECLARE_NON_COPYABLE (SessionKeeper)
};
