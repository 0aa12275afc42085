#include "app/DeviceHooks.h"

void DeviceHooks::connect (DeviceSelectors& selectors, AudioDeviceCoordinator& devices, Parts p)
{
    selectors.input.onChange = [&devices, &selectors, p]
    {
        const auto origin = selectors.takeOrigin (true);
        devices.handleInputDeviceChanged();
        p.remote.report ("/device/input/selected", selectors.input.getText(), origin);
    };
    selectors.output.onChange = [&devices, &selectors, p]
    {
        const auto origin = selectors.takeOrigin (false);
        devices.handleOutputDeviceChanged();
        p.remote.report ("/device/output/selected", selectors.output.getText(), origin);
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
        showNoDeviceNotice (p);
        p.layOut();
    };
    devices.onOutputDeviceChanged = [p]
    { showNoDeviceNotice (p); };

    // An empty list ("(No Device)") is no pair: nothing to route, and the last pair stays.
    devices.onOutputChannelChanged = [&selectors, p]
    { p.pair.set (selectors.pair.getSelectedItemIndex(), selectors.takePairOrigin()); };

    p.pair.onChanged = [&selectors, p] (int pair, ChangeOrigin origin)
    {
        // A pair the list does not offer is routed all the same, with no item shown.
        if (selectors.pair.getSelectedItemIndex() != pair)
            selectors.pair.setSelectedItemIndex (pair < selectors.pair.getNumItems() ? pair : -1, juce::dontSendNotification);

        p.showDevices();
        p.remote.report ("/status/selected-output-pair", pair, origin);
    };

    p.remote.choosePair = [&selectors, p] (int pair, ChangeOrigin origin)
    {
        const auto before = p.pair.get();

        if (! selectors.choosePairNow (pair, origin))
            p.pair.set (pair, origin);

        return p.pair.get() != before;
    };
    p.remote.getPair = [p]
    { return p.pair.get(); };

    devices.onDevicesChanged = [p]
    { p.showDevices(); };
}

void DeviceHooks::showNoDeviceNotice (const Parts& p)
{
    auto* device = p.deviceManager.getCurrentAudioDevice();
    p.noDeviceNotice.setVisible (device == nullptr || ! device->isOpen());
}
