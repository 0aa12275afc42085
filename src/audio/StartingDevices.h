#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** The devices a session names, in the form the framework's device manager opens
    directly at start-up. Left to itself, the manager first creates its own default
    choice, and test copies of it, before the session's devices replace them: on
    JACK every one of those is a client of the server, on ALSA an opened card. */
class StartingDevices final
{
public:
    /** Null unless both an input and an output are named; the manager then takes its
        own default choice, as on a first start. Every channel is asked for. */
    static std::unique_ptr<juce::XmlElement> describe (const juce::String& input, const juce::String& output);

private:
    StartingDevices() = delete;
};
