#include "config/SessionKeeper.h"

#include "platform/GainScale.h"

#include <cmath>

SessionKeeper::SessionKeeper (AppConfig& configToUse)
    : config (configToUse)
{
}

void SessionKeeper::restore()
{
    config.readFrom (AppConfig::getDefaultConfigFile());
}

void SessionKeeper::save()
{
    if (onCommitPendingEdits)
        onCommitPendingEdits();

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

    config.dirty = true;

    if (onReplaceNames)
        onReplaceNames (file.setup.trackNames);

    if (onApplyGain)
        onApplyGain (file.setup.outputGain);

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
    config.dirty = true;

    if (onApplyOSC)
        onApplyOSC (getOSCSettings (enabled));
}

void SessionKeeper::setOSCListenPort (int port)
{
    config.setup.osc.listenPort = port;
    config.dirty = true;

    if (config.setup.osc.enabled && onApplyOSC)
        onApplyOSC (getOSCSettings (true));
}

void SessionKeeper::setOSCLoopbackOnly (bool loopbackOnly)
{
    config.setup.osc.loopbackOnly = loopbackOnly;
    config.dirty = true;

    if (config.setup.osc.enabled && onApplyOSC)
        onApplyOSC (getOSCSettings (true));
}

void SessionKeeper::setOSCFeedbackTarget (const juce::String& ip, int port)
{
    config.setup.osc.feedbackIP = ip;
    config.setup.osc.feedbackPort = port;
    config.dirty = true;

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
