#include "app/DeviceHooks.h"

void DeviceHooks::connect (DeviceSelectors& selectors, AudioDeviceCoordinator& devices, Parts p)
{
    selectors.input.onChange = [&devices, &selectors, p]
    {
        devices.handleInputDeviceChanged();

        if (p.osc != nullptr)
            p.osc->sendFeedback ("/device/input/selected", selectors.input.getText());
    };
    selectors.output.onChange = [&devices, &selectors, p]
    {
        devices.handleOutputDeviceChanged();

        if (p.osc != nullptr)
            p.osc->sendFeedback ("/device/output/selected", selectors.output.getText());
    };
    selectors.pair.onChange = [&devices]
    { devices.handleOutputChannelChanged(); };

    devices.onInputDeviceChanged = [p]
    {
        // A latch belongs to an input of the device that clipped: another device, or
        // none, starts clean, before its strips exist.
        p.clips.resetAll();
        auto* device = p.deviceManager.getCurrentAudioDevice();
        p.channels.setDeviceChannels (device != nullptr ? std::optional<juce::StringArray> (device->getInputChannelNames()) : std::nullopt);
        p.layOut();
    };

    devices.onOutputChannelChanged = [&selectors, p]
    {
        if (followOutputPair (selectors, p.router, p.routedPair) && p.osc != nullptr)
            p.osc->sendFeedback ("/status/selected-output-pair", p.routedPair.load());
    };

    devices.onDevicesChanged = [p]
    { p.showDevices(); };
}

bool DeviceHooks::followOutputPair (DeviceSelectors& selectors, AudioRouter& router, std::atomic<int>& routedPair)
{
    const auto pair = selectors.pair.getSelectedItemIndex();

    // An empty list ("(No Device)") is no pair: nothing to route, and the last pair stays.
    if (pair < 0)
        return false;

    routedPair.store (pair);
    router.setSelectedOutputPair (pair);
    return true;
}
