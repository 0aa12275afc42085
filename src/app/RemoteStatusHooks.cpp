/*
 * Forwards the OSC controller's status, subscriber and advertising changes to the OSC settings
 * tab, and answers the remote's meter requests from the positions the window's meters already
 * show.
 */
#include "app/RemoteStatusHooks.h"

#include "channels/AudioMeterBase.h"

void RemoteStatusHooks::connect (OSCController& osc,
                                 RemoteCommands& remote,
                                 juce::Component::SafePointer<OSCSettingsTabContent>& tab,
                                 const ChannelViews& inputs,
                                 IntegratedOutputMeter*& outputMeter)
{
    // The tab is held through a reference to a SafePointer, so each call checks it; when the tab
    // is gone, the update is dropped.
    osc.onStatusChanged = [&osc, &tab] (bool listening, const juce::String& text)
    {
        if (tab != nullptr)
        {
            tab->setBoundPort (osc.getListeningPort());
            tab->setStatus (listening, text);
        }
    };
    osc.onSubscribersChanged = [&tab] (int state, int meters)
    {
        if (tab != nullptr)
            tab->setSubscriberCount (state, meters);
    };
    osc.onAdvertisingChanged = [&tab] (const juce::String& text)
    {
        if (tab != nullptr)
            tab->setAdvertisingStatus (text);
    };
    // The positions the meters show now; the audio thread is not asked.
    remote.readMeterLevels = [&inputs, &outputMeter] (std::vector<float>& positions, float& output)
    {
        inputs.readPositions (positions);
        // With no output meter, the output position reported is 0; otherwise the displayed level
        // is turned into the same position scale as the input meters.
        output = outputMeter != nullptr ? AudioMeterBase::levelToPosition (outputMeter->getDisplayLevel()) : 0.0f;
    };
}
