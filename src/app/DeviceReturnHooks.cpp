#include "app/DeviceReturnHooks.h"

void DeviceReturnHooks::connect (AudioDeviceCoordinator& devices,
                                 ChannelModel& channels,
                                 DeviceSelectors& selectors,
                                 const std::unique_ptr<OSCController>& osc,
                                 const std::atomic<int>& routedPair,
                                 const AudioBlockProcessor& processor,
                                 FooterComponent& footer)
{
    devices.getBlocksProcessed = [&processor]
    { return processor.getBlocksProcessed(); };
    devices.onStartFailed = [&footer] (const juce::String& name)
    { footer.showDeviceNotStarted (name); };
    devices.onStartFailureOver = [&footer]
    { footer.clearDeviceNotStarted(); };

    devices.onDevicesLost = [&channels, &routedPair] (DeviceReturn::Awaited& lost)
    {
        lost.pair = routedPair.load();
        lost.channel = channels.getSelectedIndex();
        channels.clearSelection();
    };

    devices.onDevicesReturned = [&channels, &selectors, &osc, &routedPair, token = selectors.getAliveToken()] (const DeviceReturn::Awaited& back)
    {
        // After the output's posted pair 0, or that would undo the restored pair.
        juce::MessageManager::callAsync ([&channels, &selectors, &osc, &routedPair, token, back]
                                         {
                                             if (*token)
                                                 restore (back, channels, selectors, osc.get(), routedPair.load()); });
    };
}

void DeviceReturnHooks::restore (const DeviceReturn::Awaited& back, ChannelModel& channels, DeviceSelectors& selectors, OSCController* osc, int routedPair)
{
    if (osc != nullptr)
    {
        osc->sendFeedback ("/device/input/selected", selectors.input.getText());
        osc->sendFeedback ("/device/output/selected", selectors.output.getText());
    }

    const auto shownPair = selectors.pair.getSelectedItemIndex();

    if (back.pair >= 0 && back.pair < selectors.pair.getNumItems())
    {
        selectors.pair.setSelectedItemIndex (back.pair, juce::sendNotificationSync);
        routedPair = back.pair;
    }

    // A pair that changed was reported by the selector's own hook.
    if (osc != nullptr && selectors.pair.getSelectedItemIndex() == shownPair)
        osc->sendFeedback ("/status/selected-output-pair", routedPair);

    // The selection hook reports the channel to the remote.
    if (back.channel >= 0 && back.channel < channels.getNumChannels() && channels.getSelectedIndex() < 0)
        channels.click (back.channel);
    else if (osc != nullptr)
        osc->sendFeedback ("/status/selected-channel", channels.getSelectedIndex() + 1);
}
