/*
 * Offers the clients of the JACK graph as devices. scanForDevices() sorts them by direction, and
 * createDevice() builds a JackClientDevice between the chosen clients, whose channel changes reach
 * this type's listeners.
 */
#include "audio/JackClientDeviceType.h"

#include "audio/JackClientDevice.h"
#include "audio/JackClientName.h"
#include "audio/JackPortScan.h"

JackClientDeviceType::JackClientDeviceType()
    : juce::AudioIODeviceType ("JACK")
{
}

void JackClientDeviceType::scanForDevices()
{
    inputNames.clear();
    outputNames.clear();

    // A client with output ports can be recorded, so it is listed as an input. A client with both
    // directions is listed on both sides, once on each.
    for (const auto& port : JackPortScan::listPorts())
        if (! JackClientName::isOwn (port.client))
            (port.isSource ? inputNames : outputNames).addIfNotAlreadyThere (port.client);
}

juce::StringArray JackClientDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? inputNames : outputNames;
}

int JackClientDeviceType::getDefaultDeviceIndex (bool) const
{
    return 0;
}

int JackClientDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    if (auto* jackDevice = dynamic_cast<JackClientDevice*> (device))
        return asInput ? inputNames.indexOf (jackDevice->inputClient) : outputNames.indexOf (jackDevice->outputClient);

    return -1;
}

juce::AudioIODevice* JackClientDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    // One listed side is enough; the other may name no client.
    if (! inputNames.contains (inputDeviceName) && ! outputNames.contains (outputDeviceName))
        return nullptr;

    return new JackClientDevice (JackClientName::forDevice(), inputDeviceName, outputDeviceName, [this]
                                 { callDeviceChangeListeners(); });
}
