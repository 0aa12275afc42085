#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the centre of the window says while no audio device is open: that none is,
    and what the user can do about it. [message thread]
*/
class NoDeviceNotice final : public juce::Component
{
public:
    NoDeviceNotice();

    static constexpr const char* title = "No audio device is open";
    static constexpr const char* advice = "Start the JACK or PipeWire server, connect an audio interface, "
                                          "or pick a device in the Audio I/O panel below (Ctrl+J).";

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoDeviceNotice)
};
