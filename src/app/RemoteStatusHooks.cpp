#include "app/RemoteStatusHooks.h"

#include "channels/AudioMeterBase.h"

void RemoteStatusHooks::connect (OSCController& osc,
                                 RemoteCommands& remote,
                                 juce::Component::SafePointer<OSCSettingsTabContent>& tab,
                                 ChannelStripManager& strips,
                                 IntegratedOutputMeter*& outputMeter)
{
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
    remote.readMeterLevels = [&strips, &outputMeter] (std::vector<float>& inputs, float& output)
    {
        inputs.resize ((size_t) strips.getNumStrips());

        for (int i = 0; i < (int) inputs.size(); ++i)
            inputs[(size_t) i] = AudioMeterBase::levelToPosition (strips.getStrip (i)->getDisplayLevel());

        output = outputMeter != nullptr ? AudioMeterBase::levelToPosition (outputMeter->getDisplayLevel()) : 0.0f;
    };
}
