/*
 * Decides which JACK ports of a client count as inputs, and which ALSA devices come from PipeWire.
 * A client with any physical port is an interface: only its physical source ports count. Other
 * clients keep every source port.
 */
#include "audio/DeviceChannelRules.h"

namespace
{
bool isInterface (const juce::String& client, const std::vector<JackPort>& graph)
{
    for (const auto& port : graph)
        if (port.client == client && port.isPhysical)
            return true;

    return false;
}

bool isRealInput (const JackPort& port, bool interface)
{
    return port.isSource && (port.isPhysical || ! interface);
}
} // namespace

juce::Array<int> DeviceChannelRules::jackInputs (const juce::String& client,
                                                 const juce::StringArray& channelNames,
                                                 const std::vector<JackPort>& graph)
{
    juce::Array<int> offered;
    // One physical port anywhere in the client, of either direction, makes it an interface.
    const auto interface = isInterface (client, graph);

    for (int i = 0; i < channelNames.size(); ++i)
    {
        // A port the scan does not know (not audio, or newer than the scan) is kept
        // only where every port is kept.
        auto keep = ! interface;

        // Every matching port is tested and the last one decides, so a name the scan lists twice
        // takes its final entry.
        for (const auto& port : graph)
            if (port.client == client && port.shortName == channelNames[i])
                keep = isRealInput (port, interface);

        if (keep)
            offered.add (i);
    }

    return offered;
}

bool DeviceChannelRules::jackClientHasInputs (const juce::String& client, const std::vector<JackPort>& graph)
{
    const auto interface = isInterface (client, graph);

    for (const auto& port : graph)
        if (port.client == client && isRealInput (port, interface))
            return true;

    return false;
}

bool DeviceChannelRules::isPipeWireAlsaDevice (const juce::String& deviceName)
{
    // Case-insensitive substring test, so any device name containing the word matches.
    return deviceName.containsIgnoreCase ("PipeWire");
}
