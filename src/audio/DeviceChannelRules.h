#pragma once

#include "audio/JackPort.h"

#include <vector>

/** Which channels of a device the app offers, so that every channel listed is one
    that really carries its own signal.

    - JACK: a client with physical ports is an interface; its inputs are its physical
      capture ports only. PipeWire's JACK layer shows a sink's monitor ports beside
      them, and recording those feeds the app's own output back into it. A client
      without physical ports (another program) keeps every port.
    - ALSA: PipeWire's plug-in accepts any channel count but carries only the first
      pair, so its devices are offered as stereo; the JACK layer reaches every channel.
*/
class DeviceChannelRules final
{
public:
    /** The indices into a JACK client's input channel names (its source ports, in the
        framework's order) that the app offers. */
    static juce::Array<int> jackInputs (const juce::String& client,
                                        const juce::StringArray& channelNames,
                                        const std::vector<JackPort>& graph);

    /** Whether a JACK client has any input the app offers. */
    static bool jackClientHasInputs (const juce::String& client, const std::vector<JackPort>& graph);

    /** An ALSA device served by PipeWire's plug-in. */
    static bool isPipeWireAlsaDevice (const juce::String& deviceName);

    static constexpr int pipeWireAlsaChannels = 2;

private:
    DeviceChannelRules() = delete;
};
