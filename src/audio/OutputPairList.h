#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The output pair selector's items for an open device: one per two outputs,
    the first chosen (posted), with what was found in the debug log. [message thread]
*/
class OutputPairList final
{
public:
    static void fill (juce::ComboBox& selector, juce::AudioIODevice& device);

private:
    OutputPairList() = delete;
};
