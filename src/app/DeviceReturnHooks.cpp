/*
 * Wires the device coordinator's hooks for a device that goes away and comes back. On loss, the
 * current output pair and selected channel are recorded into the awaited record, and the selection
 * is cleared. On return, a posted call chooses that pair and channel again through the selectors
 * and the channel model, and reports the restored state to remote clients. The coordinator also
 * reads the processed-block count from the block processor, and it drives the footer's notice
 * while a returned device fails to start.
 */
#include "app/DeviceReturnHooks.h"

void DeviceReturnHooks::connect (AudioDeviceCoordinator& devices,
                                 ChannelModel& channels,
                                 DeviceSelectors& selectors,
                                 RemoteCommands& remote,
                                 OutputPair& pair,
                                 const AudioBlockProcessor& processor,
                                 FooterComponent& footer)
{
    devices.getBlocksProcessed = [&processor]
    { return processor.getBlocksProcessed(); };
    devices.onStartFailed = [&footer] (const juce::String& name)
    { footer.showDeviceNotStarted (name); };
    devices.onStartFailureOver = [&footer]
    { footer.clearDeviceNotStarted(); };

    devices.onDevicesLost = [&channels, &pair] (DeviceReturn::Awaited& lost)
    {
        // Recorded before the selection is cleared; a negative channel means none was selected,
        // and restore skips it.
        lost.pair = pair.get();
        lost.channel = channels.getSelectedIndex();
        channels.clearSelection (ChangeOrigin::device());
    };

    devices.onDevicesReturned = [&channels, &selectors, &remote, &pair, token = selectors.getAliveToken()] (const DeviceReturn::Awaited& back)
    {
        // After the output's posted pair 0, or that would undo the restored pair.
        juce::MessageManager::callAsync ([&channels, &selectors, &remote, &pair, token, back]
                                         {
                                             // The token turns false when the selectors are
                                             // destroyed, so a restore posted before shutdown does
                                             // nothing afterwards.
                                             if (*token)
                                                 restore (back, channels, selectors, remote, pair); });
    };
}

void DeviceReturnHooks::restore (const DeviceReturn::Awaited& back, ChannelModel& channels, DeviceSelectors& selectors, RemoteCommands& remote, OutputPair& pair)
{
    const auto origin = ChangeOrigin::device();
    remote.report ("/device/input/selected", selectors.input.getText(), origin);
    remote.report ("/device/output/selected", selectors.output.getText(), origin);

    // What the owners change they report; what they already hold is reported here,
    // so that every client hears the whole restored state once.
    const auto pairBefore = pair.get();

    // choosePairNow ignores an index outside the current list, so a pair that the returned device
    // no longer offers leaves the pair as it is.
    if (back.pair >= 0)
        selectors.choosePairNow (back.pair, origin);

    if (pair.get() == pairBefore)
        remote.report ("/status/selected-output-pair", pair.get(), origin);

    // The channel is selected again only when it is still in range, nothing has been selected
    // since the loss, and select succeeds; in every other case the selection as it stands is
    // reported 1-based, so no selection (-1) goes out as 0.
    if (! (back.channel >= 0 && back.channel < channels.getNumChannels() && channels.getSelectedIndex() < 0 && channels.select (back.channel, origin)))
        remote.report ("/status/selected-channel", channels.getSelectedIndex() + 1, origin);
}
