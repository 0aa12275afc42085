#include "config/SessionKeeper.h"

#include "config/SafeXml.h"
#include "platform/GainScale.h"

#include <cmath>

SessionKeeper::SessionKeeper (AppConfig& configToUse)
    : config (configToUse)
{
}

SessionKeeper::~SessionKeeper()
{
    stopTimer();
}

bool SessionKeeper::restore()
{
    const auto file = AppConfig::getDefaultConfigFile();

    if (! file.existsAsFile())
    {
        config.readFrom (file);
        return false;
    }

    if (const auto document = SafeXml::parse (file))
    {
        config.readFrom (*document);
        config.dirty = false;
        return true;
    }

    const auto kept = keepUnreadable (file, juce::Time::getCurrentTime());
    config.readFrom (file);

    if (kept == juce::File())
        return true;

    // A readable file of the defaults takes its place soon.
    markChanged();

    if (onUnreadableSessionKept)
        onUnreadableSessionKept (kept);

    return true;
}

juce::File SessionKeeper::keepUnreadable (const juce::File& file, juce::Time when)
{
    const auto name = file.getFileName() + ".unreadable-" + when.formatted ("%Y%m%d-%H%M%S");
    const auto target = file.getSiblingFile (name).getNonexistentSibling (false);

    // A rename: the same bytes, and nothing is lost if it fails half-way.
    if (! file.moveFileTo (target))
    {
        juce::Logger::writeToLog ("Unreadable session file " + file.getFullPathName() + " could not be kept");
        return {};
    }

    juce::Logger::writeToLog ("Unreadable session file kept as: " + target.getFullPathName());
    return target;
}

void SessionKeeper::markChanged()
{
    config.dirty = true;

    if (! isTimerRunning())
        startTimer (saveDelayMs);
}

void SessionKeeper::timerCallback()
{
    // A name still being typed is left alone: it is stored when the user is done.
    writeIfChanged();
}

void SessionKeeper::save()
{
    if (onCommitPendingEdits)
        onCommitPendingEdits();

    writeIfChanged();
}

void SessionKeeper::writeIfChanged()
{
    stopTimer();

    if (! config.dirty)
        return;

    if (onCaptureLive)
        onCaptureLive (config);

    const auto file = AppConfig::getDefaultConfigFile();

    if (config.writeTo (file))
    {
        config.dirty = false;
        juce::Logger::writeToLog ("Configuration saved to: " + file.getFullPathName());
        return;
    }

    juce::Logger::writeToLog ("Failed to save configuration");
}

//==============================================================================
float SessionKeeper::limitGain (float gain)
{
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

    auto live = config;

    if (onCaptureLive)
        onCaptureLive (live);

    file.setup = live.setup;
    // Without a pair (no output device) the file must still open again.
    file.setup.outputPair = juce::jmax (0, live.setup.outputPair);
}

void SessionKeeper::applyConfiguration (const ConfigFile& file)
{
    if (onChooseDevices)
        onChooseDevices (file.setup.inputDevice, file.setup.outputDevice);

    markChanged();

    if (onReplaceNames)
        onReplaceNames (file.setup.trackNames);

    if (onApplyGain)
        onApplyGain (file.setup.outputGain);

    if (onApplyDimAndMute)
        onApplyDimAndMute (file.setup.outputDim, file.setup.outputMute);

    if (onChoosePairLater)
        onChoosePairLater (file.setup.outputPair);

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
    config.setup.osc.enabled = enabled;
    markChanged();

    if (onApplyOSC)
        onApplyOSC (getOSCSettings (enabled));
}

void SessionKeeper::setOSCListenPort (int port)
{
    config.setup.osc.listenPort = port;
    markChanged();

    if (config.setup.osc.enabled && onApplyOSC)
        onApplyOSC (getOSCSettings (true));
}

void SessionKeeper::setOSCLoopbackOnly (bool loopbackOnly)
{
    config.setup.osc.loopbackOnly = loopbackOnly;
    markChanged();

    if (config.setup.osc.enabled && onApplyOSC)
        onApplyOSC (getOSCSettings (true));
}

void SessionKeeper::setOSCFeedbackTarget (const juce::String& ip, int port)
{
    config.setup.osc.feedbackIP = ip;
    config.setup.osc.feedbackPort = port;
    markChanged();

    if (onFeedbackTargetChanged)
        onFeedbackTargetChanged (ip, port);
}

//==============================================================================
void SessionKeeper::forgetRecentFile (const juce::File& file)
{
    for (int i = config.recentFiles.size(); --i >= 0;)
        if (config.recentFiles[i] == file.getFullPathName())
            config.recentFiles.remove (i);

    config.dirty = true;
    save();
}

void SessionKeeper::clearRecentFiles()
{
    config.recentFiles.clear();
    config.dirty = true;
    save();
}
