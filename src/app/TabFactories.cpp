/*
 * Builds the Tracks, Output and OSC tabs and hooks each one to its owners, and wires the device
 * tab's combo boxes and test tone button. Each factory stores the new tab in the caller's
 * SafePointer before returning it, so hooks that look the tab up find it. Each tab is filled with
 * the current state before it is shown.
 */
#include "app/TabFactories.h"

#include "app/ChannelMenu.h"
#include "app/MonitorHooks.h"
#include "app/MonitorSectionHooks.h"
#include "platform/GainScale.h"
#include "ui/DeviceSettingsTabContent.h"

std::unique_ptr<TabContent> TabFactories::makeTracksTab (const Parts& p, juce::Component::SafePointer<TracksTabContent>& tab)
{
    auto content = std::make_unique<TracksTabContent>();
    // Set before anything else, so callbacks that reach the tab through this pointer see it as
    // soon as it exists.
    tab = content.get();
    content->onChannelNameChanged = [&channels = p.channels] (int index, const juce::String& name)
    { channels.rename (index, name); };
    // The level targets are published with false as the second flag before the rows change and
    // with true after they change.
    content->onRowsWillChange = [publish = p.publishLevelTargets]
    { publish (true, false); };
    content->onRowsChanged = [publish = p.publishLevelTargets]
    { publish (true, true); };
    content->onMenuRequested = [&channels = p.channels, &clips = p.clips] (int index, juce::Component& row)
    { ChannelMenu::show (index, row, channels, clips); };
    MonitorHooks::attach (*content, p.clips);
    content->updateChannelList (p.channels.getShownNames());

    // The selection is shown only if a channel is selected; 2 is passed when its link is active,
    // otherwise 1.
    if (const auto selected = p.channels.getSelectedIndex(); selected >= 0)
        content->setSelectedChannel (selected, p.channels.isLinkActive (selected) ? 2 : 1);

    return content;
}

std::unique_ptr<TabContent> TabFactories::makeOutputTab (const Parts& p, juce::Component::SafePointer<OutputControlsTabContent>& tab, IntegratedOutputMeter*& meter)
{
    auto content = std::make_unique<OutputControlsTabContent>();
    tab = content.get();
    // The caller keeps a raw pointer to the tab's own meter, so it is valid only while this tab
    // content lives.
    meter = &content->getMeter();
    MonitorHooks::attach (*content, p.switches);
    MonitorSectionHooks::attach (*content, p.section, p.gain);
    content->getPairNames = p.pairNames;
    content->setPairNames (p.pairNames());
    // The meter shows the gain in fader dB; a move is turned back into linear gain and set with
    // the window origin.
    meter->setGainDb (GainScale::gainToFaderDb (p.gain.get()));
    meter->onGainChanged = [&gain = p.gain] (float dB)
    { gain.set (GainScale::faderDbToGain (dB), ChangeOrigin::window()); };
    p.publishLevelTargets (true, true);
    return content;
}

void TabFactories::connectDeviceTab (TabContent* shown, DeviceSelectors& selectors, AudioRouter& router)
{
    // Only a device settings tab is wired; any other shown tab is left as it is.
    if (auto* deviceTab = dynamic_cast<DeviceSettingsTabContent*> (shown))
    {
        deviceTab->setComboBoxes (&selectors.input, &selectors.output, &selectors.pair);
        deviceTab->onTestToneClicked = [&router, deviceTab]
        {
            // toggleToneTone's result chooses the label, and the button is relabelled only when
            // its text differs.
            const auto text = router.toggleTestTone() ? "Stop Test" : "Test Output";
            auto& button = deviceTab->getTestToneButton();

            if (button.getButtonText() != text)
                button.setButtonText (text);
        };
    }
}

std::unique_ptr<TabContent> TabFactories::makeOSCTab (SessionKeeper& session, const std::unique_ptr<OSCController>& osc, juce::Component::SafePointer<OSCSettingsTabContent>& tab)
{
    auto content = std::make_unique<OSCSettingsTabContent>();
    tab = content.get();
    // The settings are read for the stored enabled flag and shown in the tab's fields.
    const auto settings = session.getOSCSettings (session.getSetup().osc.enabled);
    content->setSettings (settings.enabled, settings.listenPort, settings.feedbackIP, settings.feedbackPort);
    content->setLoopbackOnly (settings.loopbackOnly);
    content->setLocalAddress (OSCSettingsTabContent::findLocalAddress());

    // Status, port, subscriber counts and advertising are filled in only when a controller exists;
    // otherwise the tab keeps what it shows by default.
    if (osc != nullptr)
    {
        const auto listening = osc->isListening();
        content->setBoundPort (osc->getListeningPort());
        content->setStatus (listening, listening ? "Listening on port " + juce::String (osc->getListeningPort()) : "Disabled");
        content->setSubscriberCount (osc->getSubscriberCount (OSCSubscriptions::Kind::state),
                                     osc->getSubscriberCount (OSCSubscriptions::Kind::meters));
        content->setAdvertisingStatus (osc->getAdvertisingStatus());
    }

    content->onEnabledChanged = [&session] (bool enabled)
    { session.setOSCEnabled (enabled); };
    content->onListenPortChanged = [&session] (int port)
    { session.setOSCListenPort (port); };
    content->onLoopbackOnlyChanged = [&session] (bool loopbackOnly)
    { session.setOSCLoopbackOnly (loopbackOnly); };
    content->onFeedbackTargetChanged = [&session] (const juce::String& ip, int port)
    { session.setOSCFeedbackTarget (ip, port); };

    return content;
}
