#pragma once

#include "config/SetupRecord.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** The input channels of the open device, their shown names and the one
    selection. It is the only writer of the selection and of the custom track
    names (kept in the session's set-up record); the strips and the Tracks rows are
    views that follow its hooks. Needs no component. [message thread]
*/
class ChannelModel final
{
public:
    explicit ChannelModel (SetupRecord& setupToUse);

    /** The device's input channel names, or nothing when no device is open. With a
        device the selection is kept while its channel exists, and otherwise cleared;
        without one everything else stays as it is. */
    void setDeviceChannels (const std::optional<juce::StringArray>& deviceInputNames);

    int getNumChannels() const noexcept { return deviceNames.size(); }
    /** The custom name, else the device's name, else "Input <n>". */
    juce::String getShownName (int index) const;
    juce::StringArray getShownNames() const;
    int getSelectedIndex() const noexcept { return selectedIndex; }
    const std::map<int, juce::String>& getCustomNames() const noexcept { return setup.trackNames; }

    /** The selected-input label: the device's own name of the channel, not the track name. */
    juce::String getInputLabel() const;
    static juce::String makeInputChannelLabel (int channelIndex, const juce::StringArray& deviceInputNames);

    //==============================================================================
    /** The click rule: the selected index again clears the selection. An index
        beyond the channels is still taken and reported. */
    void click (int index);
    void selectPrevious();
    void selectNext();
    void clearSelection();

    /** Stores, marks the session changed and reports the name; logged. */
    void rename (int index, const juce::String& name);
    /** Drops every custom name; the views get the shown names again. */
    void clearAllNames();
    /** The names of a loaded set-up, replacing all others. */
    void replaceNames (const std::map<int, juce::String>& names);

    //==============================================================================
    /** Before the channels change, and after: the views rebuild in between. */
    std::function<void()> onChannelsWillChange;
    std::function<void()> onChannelsChanged;
    std::function<void (int index)> onSelectionChanged;
    std::function<void (int index, const juce::String& name)> onNameChanged;
    /** After all names were cleared, with the device's own names. */
    std::function<void (const juce::StringArray& deviceNames)> onNamesCleared;

private:
    void applySelection (int newIndex);
    void rebuild();

    SetupRecord& setup;
    juce::StringArray deviceNames;
    bool hasDevice = false;
    int selectedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (ChannelModel)
};
