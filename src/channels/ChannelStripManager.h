#pragma once

#include "channels/ChannelStrip.h"
#include "config/AppConfig.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <vector>

/** Owns one strip per input channel of the open input device, applies the custom
    channel names, and keeps the one selection. [message thread]
*/
class ChannelStripManager final
{
public:
    ChannelStripManager (juce::AudioDeviceManager& deviceManagerToUse,
                         juce::Component& stripContainerToUse,
                         AppConfig* appConfigToUse);
    ~ChannelStripManager();

    /** Rebuilds the strips from the current input device and the custom names.
        The selection is kept while its channel still exists, and otherwise cleared
        through the hooks, so that what is shown is what is routed. */
    void updateChannelStrips();

    /** The click rule: the selected index again clears the selection. */
    void selectChannel (int index);
    void selectPreviousChannel();
    void selectNextChannel();
    /** Selects nothing and reports it. */
    void clearSelection();

    void handleChannelNameChanged (int index, const juce::String& name);
    void clearAllTrackNames();

    int getNumStrips() const noexcept { return (int) strips.size(); }
    ChannelStrip* getStrip (int position) const noexcept;
    int getSelectedIndex() const noexcept { return selectedIndex; }
    juce::StringArray getStripNames() const;

    //==============================================================================
    std::function<void (int)> onChannelSelected;
    std::function<void()> onChannelLabelChanged;
    std::function<void()> onLayoutNeeded;
    std::function<void (const juce::StringArray&)> onChannelNamesReset;

    /** Before any strip is destroyed, and after a new set exists: the audio callback
        must stop reaching the old strips first. */
    std::function<void()> onStripsWillChange;
    std::function<void()> onStripsChanged;

private:
    void applySelection (int newIndex);
    juce::StringArray getDeviceInputNames() const;

    juce::AudioDeviceManager& deviceManager;
    juce::Component& stripContainer;
    AppConfig* appConfig;
    std::vector<std::unique_ptr<ChannelStrip>> strips;
    int selectedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (ChannelStripManager)
};
