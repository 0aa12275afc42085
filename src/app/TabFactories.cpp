#include "app/TabFactories.h"

#include "app/MonitorHooks.h"
#include "platform/GainScale.h"
#include "ui/DeviceSettingsTabContent.h"

std::unique_ptr<TabContent> TabFactories::makeTracksTab (const Parts& p, juce::Component::SafePointer<TracksTabContent>& tab)
{
    auto content = std::make_unique<TracksTabContent>();
    tab = content.get();
    content->onChannelNameChanged = [&channels = p.channels] (int index, const juce::String& name)
    { channels.rename (index, name); };
    content->onRowsWillChange = [publish = p.publishLevelTargets]
    { publish (true, false); };
    content->onRowsChanged = [publish = p.publishLevelTargets]
    { publish (true, true); };
    MonitorHooks::attach (*content, p.clips);
    content->updateChannelList (p.channels.getShownNames());

    if (p.channels.getSelectedIndex() >= 0)
        content->setSelectedChannel (p.channels.getSelectedIndex());

    return content;
}

std::unique_ptr<TabContent> TabFactories::makeOutputTab (const Parts& p, juce::Component::SafePointer<OutputControlsTabContent>& tab, IntegratedOutputMeter*& meter)
{
    auto content = std::make_unique<OutputControlsTabContent>();
    tab = content.get();
    meter = &content->getMeter();
    MonitorHooks::attach (*content, p.switches);
    meter->onGainChanged = [&router = p.router, &osc = p.osc] (float dB)
    {
        router.setGain (GainScale::faderDbToGain (dB));

        if (osc != nullptr)
            osc->sendFeedback ("/status/gain", GainScale::gainToWireDb (router.getGain()));
    };
    p.publishLevelTargets (true, true);
    return content;
}

std::unique_ptr<TabContent> TabFactories::makeOSCTab (const Parts& parts, juce::Component::SafePointer<OSCSettingsTabContent>& known)
{
    auto tab = std::make_unique<OSCSettingsTabContent>();
    known = tab.get();
    const auto& osc = parts.session.getSetup().osc;
    tab->setSettings (osc.enabled, osc.listenPort, osc.feedbackIP, osc.feedbackPort);
    tab->setLoopbackOnly (osc.loopbackOnly);
    tab->setLocalAddress (OSCSettingsTabContent::findLocalAddress());

    if (auto* controller = parts.osc.get())
    {
        const auto listening = controller->isListening();
        tab->setBoundPort (controller->getListeningPort());
        tab->setStatus (listening, listening ? "Listening on port " + juce::String (controller->getListeningPort()) : "Disabled");
        tab->setSubscriberCount (controller->getSubscriberCount (OSCSubscriptions::Kind::state),
                                 controller->getSubscriberCount (OSCSubscriptions::Kind::meters));
        tab->setAdvertisingStatus (controller->getAdvertisingStatus());
    }

    tab->onEnabledChanged = [&session = parts.session] (bool enabled)
    { session.setOSCEnabled (enabled); };
    tab->onListenPortChanged = [&session = parts.session] (int port)
    { session.setOSCListenPort (port); };
    tab->onLoopbackOnlyChanged = [&session = parts.session] (bool loopbackOnly)
    { session.setOSCLoopbackOnly (loopbackOnly); };
    tab->onFeedbackTargetChanged = [&session = parts.session] (const juce::String& ip, int port)
    { session.setOSCFeedbackTarget (ip, port); };

    return tab;
}

void TabFactories::connectDeviceTab (TabContent* shown, DeviceSelectors& selectors, AudioRouter& router)
{
    if (auto* deviceTab = dynamic_cast<DeviceSettingsTabContent*> (shown))
    {
        deviceTab->setComboBoxes (&selectors.input, &selectors.output, &selectors.pair);
        deviceTab->onTestToneClicked = [&router, deviceTab]
        {
            const auto text = router.toggleTestTone() ? "Stop Test" : "Test Output";
            auto& button = deviceTab->getTestToneButton();

            if (button.getButtonText() != text)
                button.setButtonText (text);
        };
    }
}
