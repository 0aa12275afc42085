#include "audio/StartingDevices.h"

std::unique_ptr<juce::XmlElement> StartingDevices::describe (const juce::String& input, const juce::String& output)
{
    if (input.isEmpty() || output.isEmpty())
        return nullptr;

    // No type and no channel lists: the manager finds the type that lists the names
    // and, with the default-channel flags set, opens every channel it was asked for.
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("audioInputDeviceName", input);
    setup->setAttribute ("audioOutputDeviceName", output);
    return setup;
}
