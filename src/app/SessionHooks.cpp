/*
 * Sets the session keeper's and configuration manager's hooks. Capturing reads device choices,
 * gain, dim, mute, the monitor section, panels, bridge and window placement; applying a loaded
 * set-up goes back through the owners with the file origin. Views and the OSC controller are
 * reached through references to pointers and checked at each call, because they may appear after
 * connect. Configuration gather and apply are passed on to the session keeper.
 */
#include "app/SessionHooks.h"

#include "app/MonitorSectionHooks.h"
#include "app/WindowPanels.h"
#include "app/WindowPlacement.h"
#include "platform/GainScale.h"

void SessionHooks::connect (SessionKeeper& session, ConfigurationManager& configurations, Parts p)
{
    // The tracks tab's edit in progress is committed first, so a name still being typed is part of
    // what the session captures.
    session.onCommitPendingEdits = [p]
    {
        if (p.tracksTab != nullptr)
            p.tracksTab->commitPendingEdit();
    };

    session.onCaptureLive = [p] (AppConfig& config)
    {
        // While a device is awaited, the user's choice is kept, not the fallback.
        const auto& awaited = p.devices.getPendingReturn();
        // While a device return is pending, all three values come from the awaited choice;
        // otherwise they come from the selectors' text and the routed pair.
        config.setup.inputDevice = awaited.isPending() ? awaited.get().input : p.selectors.input.getText();
        config.setup.outputDevice = awaited.isPending() ? awaited.get().output : p.selectors.output.getText();
        config.setup.outputPair = awaited.isPending() ? awaited.get().pair : p.routedPair.load();
        // The gain being heard: the fader shows at most +12 dB and not every path moves it.
        config.setup.outputGain = p.router.getGain();
        config.setup.outputDim = p.router.isDimmed();
        config.setup.outputMute = p.router.isMuted();
        config.monitor = MonitorSectionHooks::capture (p.section);
        WindowPanels::capture (p.panels, config);
        config.meterBridge = p.inputs.isBridgeForced();
        WindowPlacement::capture (p.window, config);
    };

    session.onChooseDevices = [p] (const juce::String& input, const juce::String& output)
    {
        // Any pending device return is cancelled before the loaded devices are chosen; the
        // selectors take the availability of each name, input first, then output.
        p.devices.cancelReturn ("a configuration was loaded");
        p.selectors.choose (true, input, p.devices.checkDeviceAvailable (input, true));
        p.selectors.choose (false, output, p.devices.checkDeviceAvailable (output, false));
    };
    session.onReplaceNames = [p] (const std::map<int, juce::String>& names)
    { p.channels.replaceNames (names, ChangeOrigin::file()); };
    session.onReplaceLinks = [p] (const std::set<int>& links)
    { p.channels.replaceLinks (links, ChangeOrigin::file()); };
    // Loaded values are applied with the file origin, like the names, links, dim and mute.
    session.onApplyGain = [p] (float gain)
    { p.gain.set (gain, ChangeOrigin::file()); };
    session.onApplyDimAndMute = [p] (bool dim, bool mute)
    {
        p.switches.setDim (dim, ChangeOrigin::file());
        p.switches.setMute (mute, ChangeOrigin::file());
    };
    session.onChoosePairLater = [p] (int pair)
    { p.selectors.choosePairLater (pair, false); };
    session.onApplyOSC = [p] (const OSCSettings& settings)
    {
        // The controller may not exist yet; then the settings are not applied to it here.
        if (p.osc != nullptr)
            p.osc->applySettings (settings);
    };
    session.onFeedbackTargetChanged = [p] (const juce::String& ip, int port)
    {
        if (p.osc != nullptr)
            p.osc->setFeedbackTarget (ip, port);
    };
    session.onOSCSettingsLoaded = [p] (const OSCSettings& osc)
    {
        if (p.oscTab != nullptr)
        {
            p.oscTab->setSettings (osc.enabled, osc.listenPort, osc.feedbackIP, osc.feedbackPort);
            p.oscTab->setLoopbackOnly (osc.loopbackOnly);
        }
    };

    session.onUnreadableSessionKept = [] (const juce::File& kept)
    {
        // Once the window is up, or it would cover the alert.
        juce::Timer::callAfterDelay (500, [path = kept.getFullPathName()]
                                     { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                                               "Session Not Readable",
                                                                               "The settings of the last session could not be read, so the defaults are used.\n\n"
                                                                               "The unreadable file was kept as:\n"
                                                                                   + path); });
    };

    configurations.isDeviceAvailable = [p] (const juce::String& name, bool isInput)
    { return p.devices.checkDeviceAvailable (name, isInput); };
    configurations.onGatherConfiguration = [&session] (ConfigFile& config)
    { session.gatherConfiguration (config); };
    configurations.onApplyConfiguration = [&session] (const ConfigFile& config)
    { session.applyConfiguration (config); };
    // As in onCommitPendingEdits, an edit in progress is committed before all names are cleared.
    configurations.onClearTrackNames = [p]
    {
        if (p.tracksTab != nullptr)
            p.tracksTab->commitPendingEdit();

        p.channels.clearAllNames();
    };
    configurations.onSaveSessionState = [&session]
    { session.writeChanges(); };
}
