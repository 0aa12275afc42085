#include "app/DeviceHooks.h"

void DeviceHooks::connect (DeviceSelectors& selectors, AudioDeviceCoordinator& devices, Parts p)
{
    selectors.input.onChange = [&devices, p]
    {
        devices.handleInputDeviceChanged();
        p.markSessionChanged();
    };
    selectors.output.onChange = [&devices, p]
    {
        devices.handleOutputDeviceChanged();
        p.markSessionChanged();
    };
    selectors.pair.onChange = [&devices, p]
    {
        devices.handleOutputChannelChanged();
        p.markSessionChanged();
    };

    devices.onInputDeviceChanged = [p]
    {
        auto* device = p.deviceManager.getCurrentAudioDevice();
        p.channels.setDeviceChannels (device != nullptr ? std::optional<juce::StringArray> (device->getInputChannelNames()) : std::nullopt);
        p.layOut();
    };

    devices.onOutputChannelChanged = [&selectors, p]
    { followOutputPair (selectors, p.router, p.routedPair); };

    devices.onDevicesChanged = [p]
    { p.showDevices(); };
}

void DeviceHooks::followOutputPair (DeviceSelectors& selectors, AudioRouter& router, std::atomic<int>& routedPair)
{
    const auto pair = selectors.pair.getSelectedItemIndex();

    // An empty list ("(No Device)") is no pair: nothing to route, and the last pair stays.
    if (pair < 0)
        return;

    routedPair.store (pair);
    router.setSelectedOutputPair (pair);
}
