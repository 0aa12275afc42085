/*
 * Keeps the session record in step with the running application. restore reads the session file
 * once at start. After startAutosave each tick gathers the live state as XML text through
 * onCaptureLive. Without a session manager that text is written when it differs from what is
 * written or queued; under one it is only compared with a clean baseline and dirtiness is
 * reported. Configuration files are built from and applied to the live state through the hooks,
 * and the OSC and web remote setters store a value and push it out.
 */
#include "config/SessionKeeper.h"

#include "platform/AtomicFileWrite.h"
#include "platform/GainScale.h"
#include "platform/SafeXml.h"
#include "platform/SessionName.h"

#include <cmath>

// Whether a session manager runs is decided once here and never checked again.
SessionKeeper::SessionKeeper (AppConfig& configToUse)
    : config (configToUse), managed (SessionName::isManaged())
{
}

SessionKeeper::~SessionKeeper()
{
    // Stopped here so that no tick reaches a half-destroyed keeper.
    stopTimer();
}

SessionKeeper::Restored SessionKeeper::restore()
{
    restored = readSession();
    return restored;
}

SessionKeeper::Restored SessionKeeper::readSession()
{
    const auto file = AppConfig::getDefaultConfigFile();

    // Older versions left these readable by everyone; the session may hold secrets.
    for (const auto& copy : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, file.getFileName() + ".unreadable-*"))
        AtomicFileWrite::makePrivate (copy);

    // A missing file is a first start; nothing is moved aside.
    if (! file.existsAsFile())
    {
        config.readFrom (file);
        return Restored::firstStart;
    }

    // Made private before it is read, whether or not it parses.
    AtomicFileWrite::makePrivate (file);

    if (const auto document = SafeXml::parse (file))
    {
        config.readFrom (*document);
        // The text of the record as read, so the first tick writes nothing unless the live state
        // differs from it.
        lastWritten = config.toXml()->toString();
        return Restored::restored;
    }

    // The defaults take its place at the first tick.
    if (const auto kept = keepUnreadable (file, juce::Time::getCurrentTime()); kept != juce::File() && onUnreadableSessionKept)
        onUnreadableSessionKept (kept);

    config.readFrom (file);
    return Restored::unreadable;
}

juce::File SessionKeeper::keepUnreadable (const juce::File& file, juce::Time when)
{
    // The timestamp keeps each kept copy apart, and getNonexistentSibling picks another free name
    // if two land in the same second.
    const auto name = file.getFileName() + ".unreadable-" + when.formatted ("%Y%m%d-%H%M%S");
    const auto target = file.getSiblingFile (name).getNonexistentSibling (false);

    // A rename: the same bytes, and nothing is lost if it fails half-way.
    if (! file.moveFileTo (target))
    {
        juce::Logger::writeToLog ("Unreadable session file " + file.getFullPathName() + " could not be kept");
        return {};
    }

    // The kept copy is made private like the session file.
    AtomicFileWrite::makePrivate (target);
    juce::Logger::writeToLog ("Unreadable session file kept as: " + target.getFullPathName());
    return target;
}

void SessionKeeper::startAutosave()
{
    startTimer (tickMs);
}

void SessionKeeper::timerCallback()
{
    // A name still being typed is left alone: it is stored when the user is done.
    if (managed)
        compareWithSaved();
    else
        writeChanges();
}

void SessionKeeper::compareWithSaved()
{
    const auto text = gatherLive();

    // What the start-up settled to (devices opened, pair chosen) is the state opened,
    // not a change of the user's.
    if (! cleanTaken)
    {
        // The first tick only records the baseline and never reports a change.
        clean = text;
        cleanTaken = true;
        juce::Logger::writeToLog ("Session manager: the state as opened is taken as saved");
        return;
    }

    // Only a flip is reported. Example: clean is A and dirty is false; a tick with B flips dirty
    // to true and calls the hook once; further B ticks say nothing; going back to A flips it to
    // false.
    if ((text != clean) == dirty)
        return;

    dirty = ! dirty;

    if (onDirtyChanged)
        onDirtyChanged (dirty);
}

juce::String SessionKeeper::saveNow()
{
    if (onCommitPendingEdits)
        onCommitPendingEdits();

    const auto text = gatherLive();
    const auto file = AppConfig::getDefaultConfigFile();

    // The manager makes no folder: the first save does.
    if (const auto made = file.getParentDirectory().createDirectory(); made.failed())
        return "cannot create " + file.getParentDirectory().getFullPathName() + ": " + made.getErrorMessage();

    const auto problem = writer.writeAndWait (file, { text.toRawUTF8(), text.getNumBytesAsUTF8() });

    // The hook hears only a change of the reason, not every write.
    if (problem != saveProblem)
    {
        saveProblem = problem;

        if (onSaveProblemChanged)
            onSaveProblemChanged (saveProblem);
    }

    if (problem.isNotEmpty())
    {
        juce::Logger::writeToLog ("Failed to save configuration to " + file.getFullPathName() + ": " + problem);
        return problem;
    }

    // A save becomes the new clean baseline as well as the last written text.
    lastWritten = text;
    clean = text;
    cleanTaken = true;
    dirty = false;
    juce::Logger::writeToLog ("Configuration saved to: " + file.getFullPathName());
    return {};
}

juce::String SessionKeeper::gatherLive()
{
    // The hook writes into the session record itself, so the record follows the live state between
    // writes.
    if (onCaptureLive)
        onCaptureLive (config);

    return config.toXml()->toString();
}

void SessionKeeper::writeChanges()
{
    // Under a manager nothing is written here, so changes from forgetRecentFile and
    // clearRecentFiles reach disk only with the next explicit save.
    if (managed)
        return;

    const auto text = gatherLive();

    // Text that is already on disk or already queued is not written again.
    if (text == lastWritten || text == inFlight)
        return;

    // Only the same text that failed has to wait. Example: a failure at counter 1000 makes a tick
    // at 2000 skip, and the one at 4000 retries; the unsigned subtraction stays right when the
    // counter wraps.
    if (text == lastFailed && juce::Time::getMillisecondCounter() - failedAt < (juce::uint32) retryDelayMs)
        return;

    // Marks the newest queued text, so a later tick with the same text does not queue it twice.
    inFlight = text;
    writer.write (AppConfig::getDefaultConfigFile(), { text.toRawUTF8(), text.getNumBytesAsUTF8() }, [this, text] (const juce::String& problem)
                  { written (text, problem); });
}

void SessionKeeper::written (const juce::String& text, const juce::String& problem)
{
    // Cleared only when this is still the newest queued text, so an older write finishing does not
    // unmark a newer one.
    if (text == inFlight)
        inFlight = {};

    const auto file = AppConfig::getDefaultConfigFile();

    if (problem.isEmpty())
    {
        lastWritten = text;
        lastFailed = {};
        juce::Logger::writeToLog ("Configuration saved to: " + file.getFullPathName());
    }
    else
    {
        // Remembered with its time, so writeChanges can hold back the same text for retryDelayMs.
        lastFailed = text;
        failedAt = juce::Time::getMillisecondCounter();
        juce::Logger::writeToLog ("Failed to save configuration to " + file.getFullPathName() + ": " + problem);
    }

    if (problem != saveProblem)
    {
        saveProblem = problem;

        if (onSaveProblemChanged)
            onSaveProblemChanged (saveProblem);
    }
}

bool SessionKeeper::save()
{
    // The manager saves before it ends a session; a quit without that is an abort.
    if (managed)
        return true;

    if (onCommitPendingEdits)
        onCommitPendingEdits();

    const auto text = gatherLive();

    // Queued writes come first, so the last word on disk is this one.
    if (text == lastWritten && inFlight.isEmpty())
        return true;

    const auto file = AppConfig::getDefaultConfigFile();
    saveProblem = writer.writeAndWait (file, { text.toRawUTF8(), text.getNumBytesAsUTF8() });

    if (saveProblem.isNotEmpty())
    {
        juce::Logger::writeToLog ("Failed to save configuration to " + file.getFullPathName() + ": " + saveProblem);
        return false;
    }

    lastWritten = text;
    inFlight = {};
    juce::Logger::writeToLog ("Configuration saved to: " + file.getFullPathName());
    return true;
}

//==============================================================================
float SessionKeeper::limitGain (float gain)
{
    // NaN is replaced first because jlimit would pass it through unchanged. Example: NaN gives 1.0
    // and 12.0 gives 10.0, both logged; 0.5 is returned without a log line.
    if (std::isnan (gain))
    {
        juce::Logger::writeToLog ("Output gain is not a number - using 1.0");
        gain = 1.0f;
    }

    const auto limited = juce::jlimit (0.0f, 10.0f, gain);

    if (limited != gain)
        juce::Logger::writeToLog ("Output gain out of range: " + juce::String ((double) gain) + ", clamped to: " + juce::String ((double) limited));

    return limited;
}

void SessionKeeper::restoreGain()
{
    // The policy applies to what is handed on; the stored gain itself is not changed here.
    const auto gain = limitGain (config.setup.outputGain);

    if (onApplyGain)
        onApplyGain (gain);

    juce::Logger::writeToLog ("Restored output gain: " + juce::String ((double) GainScale::gainToFaderDb (gain)) + " dB");
}

//==============================================================================
void SessionKeeper::gatherConfiguration (ConfigFile& file)
{
    if (onCommitPendingEdits)
        onCommitPendingEdits();

    // A copy, so capturing for a file leaves the session record untouched.
    auto live = config;

    if (onCaptureLive)
        onCaptureLive (live);

    // Example: a pair of -1 is stored as 0, which ConfigFile::validate accepts.
    file.setup = live.setup;
    // Without a pair (no output device) the file must still open again.
    file.setup.outputPair = juce::jmax (0, live.setup.outputPair);
}

void SessionKeeper::applyConfiguration (const ConfigFile& file)
{
    if (onChooseDevices)
        onChooseDevices (file.setup.inputDevice, file.setup.outputDevice);

    if (onReplaceNames)
        onReplaceNames (file.setup.trackNames);

    if (onReplaceLinks)
        onReplaceLinks (file.setup.linkedInputs);

    if (onApplyGain)
        onApplyGain (file.setup.outputGain);

    if (onApplyDimAndMute)
        onApplyDimAndMute (file.setup.outputDim, file.setup.outputMute);

    if (onChoosePairLater)
        onChoosePairLater (file.setup.outputPair);

    // Of the file's settings, only OSC is stored in the record directly; the rest come back
    // through onCaptureLive at the next gather.
    config.setup.osc = file.setup.osc;

    if (onApplyOSC)
        onApplyOSC (file.setup.osc);

    if (onOSCSettingsLoaded)
        onOSCSettingsLoaded (file.setup.osc);
}

//==============================================================================
OSCSettings SessionKeeper::getOSCSettings (bool enabled) const
{
    auto settings = config.setup.osc;
    settings.enabled = enabled;
    return settings;
}

void SessionKeeper::setOSCEnabled (bool enabled)
{
    // Enabling or disabling is always passed on; the other OSC setters push only while the server
    // is enabled.
    config.setup.osc.enabled = enabled;

    if (onApplyOSC)
        onApplyOSC (getOSCSettings (enabled));
}

void SessionKeeper::setOSCListenPort (int port)
{
    config.setup.osc.listenPort = port;

    if (config.setup.osc.enabled && onApplyOSC)
        onApplyOSC (getOSCSettings (true));
}

void SessionKeeper::setOSCLoopbackOnly (bool loopbackOnly)
{
    config.setup.osc.loopbackOnly = loopbackOnly;

    if (config.setup.osc.enabled && onApplyOSC)
        onApplyOSC (getOSCSettings (true));

    // The web remote listens where the OSC server does.
    if (config.webRemoteEnabled && onApplyWebRemote)
        onApplyWebRemote (getWebRemoteSettings());
}

void SessionKeeper::setWebRemoteEnabled (bool enabled)
{
    config.webRemoteEnabled = enabled;

    // Applied whether on or off, so turning it off also reaches the remote.
    if (onApplyWebRemote)
        onApplyWebRemote (getWebRemoteSettings());
}

void SessionKeeper::setWebRemotePort (int port)
{
    config.webRemotePort = port;

    if (config.webRemoteEnabled && onApplyWebRemote)
        onApplyWebRemote (getWebRemoteSettings());
}

WebRemoteSettings SessionKeeper::getWebRemoteSettings() const
{
    return { config.webRemoteEnabled, config.webRemotePort, config.setup.osc.loopbackOnly };
}

void SessionKeeper::setWebRemotePairing (const juce::String& pin, const juce::StringArray& tokenHashes)
{
    // Only stored; no hook runs, and the next write carries it to disk.
    config.webRemotePin = pin;
    config.webRemoteTokens = tokenHashes;
}

void SessionKeeper::setOSCFeedbackTarget (const juce::String& ip, int port)
{
    config.setup.osc.feedbackIP = ip;
    config.setup.osc.feedbackPort = port;

    // The hook runs whether or not OSC is enabled.
    if (onFeedbackTargetChanged)
        onFeedbackTargetChanged (ip, port);
}

//==============================================================================
void SessionKeeper::forgetRecentFile (const juce::File& file)
{
    // Counting down keeps removals from skipping entries, so every copy of the path goes.
    for (int i = config.recentFiles.size(); --i >= 0;)
        if (config.recentFiles[i] == file.getFullPathName())
            config.recentFiles.remove (i);

    // Written at once instead of waiting for the next tick.
    writeChanges();
}

void SessionKeeper::clearRecentFiles()
{
    config.recentFiles.clear();
    writeChanges();
}
