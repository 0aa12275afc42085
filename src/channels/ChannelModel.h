#pragma once

#include "config/SetupRecord.h"
#include "platform/ChangeOrigin.h"

#include <juce_core/juce_core.h>

#include <cstdint>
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
    static juce::String makeInputChannelLabel (int channelIndex, const juce::StringArray& deviceInputNames, bool linked = false);

    //==============================================================================
    /** Selects the index (-1: none); an index beyond the channels is still taken.
        Returns whether the selection changed; only a change is reported. */
    bool select (int index, ChangeOrigin origin);
    /** The click rule of the window: the selected index again clears the selection. */
    void click (int index);
    /** One channel back or on, wrapping; on a single channel a step clears. */
    bool selectPrevious (ChangeOrigin origin = ChangeOrigin::window());
    bool selectNext (ChangeOrigin origin = ChangeOrigin::window());
    void clearSelection (ChangeOrigin origin = ChangeOrigin::device());

    //==============================================================================
    /** Links the input (index from 0, even) with the next one, or unlinks it; false
        for an odd index or no change. A link is kept when the device has fewer
        inputs, and acts only while it has both. */
    bool setLinked (int index, bool linked, ChangeOrigin origin = ChangeOrigin::window());
    bool isLinkStored (int index) const { return setup.linkedInputs.count (index) > 0; }
    /** The pair starting at `index` is linked and the device has both inputs. */
    bool isLinkActive (int index) const { return index >= 0 && index + 1 < getNumChannels() && isLinkStored (index); }
    /** The first input of the source `index` belongs to: its pair's left when linked. */
    int sourceOf (int index) const { return index % 2 == 1 && isLinkActive (index - 1) ? index - 1 : index; }
    /** The active links as bits, bit i for the pair starting at input 2i. */
    std::uint64_t getActiveLinkBits() const;
    const std::set<int>& getStoredLinks() const noexcept { return setup.linkedInputs; }
    /** The links of a loaded set-up, replacing all others; each change is reported. */
    void replaceLinks (const std::set<int>& links, ChangeOrigin origin = ChangeOrigin::file());

    /** Stores and reports the name, logged; false (and nothing reported) when it is
        the name already stored. */
    bool rename (int index, const juce::String& name, ChangeOrigin origin = ChangeOrigin::window());
    /** Drops every custom name; each name that changes is reported. */
    void clearAllNames (ChangeOrigin origin = ChangeOrigin::window());
    /** The names of a loaded set-up, replacing all others; each name that changes is reported. */
    void replaceNames (const std::map<int, juce::String>& names, ChangeOrigin origin = ChangeOrigin::file());

    //==============================================================================
    /** Before the channels change, and after: the views rebuild in between. */
    std::function<void()> onChannelsWillChange;
    std::function<void()> onChannelsChanged;
    std::function<void (int index, ChangeOrigin origin)> onSelectionChanged;
    /** A shown name changed: the custom one, or the device's again once cleared. */
    std::function<void (int index, const juce::String& name, ChangeOrigin origin)> onNameChanged;
    std::function<void (int index, bool linked, ChangeOrigin origin)> onLinkChanged;
    /** The links that act on the audio changed: by a link, or by the device's inputs. */
    std::function<void (std::uint64_t bits)> onActiveLinksChanged;
    /** After all names were cleared, with the device's own names. */
    std::function<void (const juce::StringArray& deviceNames)> onNamesCleared;

private:
    bool applySelection (int newIndex, ChangeOrigin origin);
    void rebuild();
    void replaceAllNames (const std::map<int, juce::String>& names, ChangeOrigin origin);

    SetupRecord& setup;
    juce::StringArray deviceNames;
    bool hasDevice = false;
    int selectedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (ChannelModel)
};
