/*
 * Holds the open device's input names and the one selected index, and keeps custom track names and
 * stored input links in the shared SetupRecord, so a later save sees every edit at once. Views
 * never read it on a timer: each change goes out through the std::function hooks.
 * setDeviceChannels drives rebuild, which announces the change, reports the active link bits and
 * then checks the selection against the new channels. Every selecting method ends in
 * applySelection, which reports only a real change. Most of them first pass the index through
 * sourceOf, so a linked pair is selected by its left input.
 */
#include "channels/ChannelModel.h"

ChannelModel::ChannelModel (SetupRecord& setupToUse)
    : setup (setupToUse)
{
}

juce::String ChannelModel::getShownName (int index) const
{
    // A stored custom name wins even when the device has fewer channels than the index.
    if (const auto custom = setup.trackNames.find (index); custom != setup.trackNames.end())
        return custom->second;

    // A JUCE StringArray returns an empty string for an index outside it, so an index past the
    // device falls back too: index 2 with no names gives "Input 3".
    return deviceNames[index].isNotEmpty() ? deviceNames[index] : "Input " + juce::String (index + 1);
}

juce::StringArray ChannelModel::getShownNames() const
{
    juce::StringArray names;

    // Only device channels are listed, so custom names for indices past the device are left out.
    for (int i = 0; i < getNumChannels(); ++i)
        names.add (getShownName (i));

    return names;
}

juce::String ChannelModel::getInputLabel() const
{
    // select accepts indices past the channels, and such a selection is shown as no input.
    const auto index = selectedIndex < getNumChannels() ? selectedIndex : -1;
    return makeInputChannelLabel (index, deviceNames, isLinkActive (index));
}

juce::String ChannelModel::makeInputChannelLabel (int channelIndex, const juce::StringArray& deviceInputNames, bool linked)
{
    if (channelIndex < 0)
        return "No Input Selected";

    // The fallback here is "Channel n", not getShownName's "Input n", and custom track names are
    // never used.
    const auto nameOf = [&deviceInputNames] (int index)
    { return deviceInputNames[index].isNotEmpty() ? deviceInputNames[index] : "Channel " + juce::String (index + 1); };

    // Example: channelIndex 2, linked, names "L" and "R" gives "Inputs 3-4: L | R".
    if (linked)
        return "Inputs " + juce::String (channelIndex + 1) + "-" + juce::String (channelIndex + 2) + ": "
               + nameOf (channelIndex) + " | " + nameOf (channelIndex + 1);

    return "Input " + juce::String (channelIndex + 1) + ": " + nameOf (channelIndex);
}

//==============================================================================
void ChannelModel::setDeviceChannels (const std::optional<juce::StringArray>& deviceInputNames)
{
    // With no device the names are emptied, so getNumChannels is 0 and no stored link is active.
    hasDevice = deviceInputNames.has_value();
    deviceNames = hasDevice ? *deviceInputNames : juce::StringArray();
    rebuild();
}

void ChannelModel::rebuild()
{
    if (onChannelsWillChange)
        onChannelsWillChange();

    // The views mark the selection again as they rebuild; a selection whose channel
    // is gone is cleared everywhere, the router included.
    if (onChannelsChanged)
        onChannelsChanged();

    // Whether a link is active depends on the channel count, so a device change alone can change
    // these bits.
    if (onActiveLinksChanged)
        onActiveLinksChanged (getActiveLinkBits());

    // Without a device the selection is left as it is. With one, an index past the channels is
    // cleared, and an index inside them goes through sourceOf: selected 3 with a link stored at 2,
    // and a device now with 4 inputs, moves the selection to 2.
    if (hasDevice && selectedIndex >= getNumChannels())
        applySelection (-1, ChangeOrigin::device());
    else if (hasDevice)
        applySelection (sourceOf (selectedIndex), ChangeOrigin::device());
}

//==============================================================================
bool ChannelModel::select (int index, ChangeOrigin origin)
{
    // Anything below -1 becomes -1. sourceOf(-1) stays -1, because -1 % 2 is -1 in C++.
    return applySelection (sourceOf (juce::jmax (-1, index)), origin);
}

void ChannelModel::click (int index)
{
    const auto source = sourceOf (index);
    // Clicking the right input of the selected pair maps to the same source, so it also clears.
    applySelection (source == selectedIndex ? -1 : source, ChangeOrigin::window());
}

bool ChannelModel::selectPrevious (ChangeOrigin origin)
{
    const auto n = getNumChannels();

    if (n == 0)
        return false;

    // From none or from 0 it wraps to the last input. Example: 4 inputs, link at 2, selected 0
    // gives sourceOf(3) = 2. With a single input the candidate equals the selection, so the step
    // clears it.
    const auto candidate = sourceOf (selectedIndex <= 0 ? n - 1 : selectedIndex - 1);
    return applySelection (candidate == selectedIndex ? -1 : candidate, origin);
}

bool ChannelModel::selectNext (ChangeOrigin origin)
{
    const auto n = getNumChannels();

    if (n == 0)
        return false;

    // An active pair is stepped over whole: selected 2, linked, with 4 inputs gives 4, which wraps
    // to 0.
    const auto after = selectedIndex < 0 ? 0 : selectedIndex + (isLinkActive (selectedIndex) ? 2 : 1);
    const auto candidate = after < n ? after : 0;
    return applySelection (candidate == selectedIndex ? -1 : candidate, origin);
}

void ChannelModel::clearSelection (ChangeOrigin origin)
{
    applySelection (-1, origin);
}

bool ChannelModel::applySelection (int newIndex, ChangeOrigin origin)
{
    if (newIndex == selectedIndex)
        return false;

    selectedIndex = newIndex;

    if (onSelectionChanged)
        onSelectionChanged (newIndex, origin);

    return true;
}

//==============================================================================
bool ChannelModel::rename (int index, const juce::String& name, ChangeOrigin origin)
{
    // Any stored entry, an empty string included, takes precedence over the device name in
    // getShownName.
    if (const auto stored = setup.trackNames.find (index); stored != setup.trackNames.end() && stored->second == name)
        return false;

    setup.trackNames[index] = name;

    // Shown at once: a name that appears only after the next device change looks lost.
    if (onNameChanged)
        onNameChanged (index, name, origin);

    juce::Logger::writeToLog ("Channel " + juce::String (index + 1) + " renamed to: " + name);
    return true;
}

void ChannelModel::clearAllNames (ChangeOrigin origin)
{
    // An empty map reverts every custom name, and replaceAllNames reports each index whose shown
    // name changes.
    replaceAllNames ({}, origin);

    // The views get the device's own names only when a device is open.
    if (onNamesCleared && hasDevice)
        onNamesCleared (deviceNames);

    juce::Logger::writeToLog ("All track names cleared (not saved - use File > Save to persist)");
}

void ChannelModel::replaceNames (const std::map<int, juce::String>& names, ChangeOrigin origin)
{
    replaceAllNames (names, origin);
}

void ChannelModel::replaceAllNames (const std::map<int, juce::String>& names, ChangeOrigin origin)
{
    // The shown names are taken before the map is replaced, and only for indices that had custom
    // names.
    std::map<int, juce::String> before;

    for (const auto& entry : setup.trackNames)
        before[entry.first] = getShownName (entry.first);

    setup.trackNames = names;
    // rebuild fires the channel hooks, so the views rebuild with the new names before the per-name
    // reports.
    rebuild();

    auto touched = before;
    // insert keeps the existing keys of before. Only the union of old and new indices matters
    // here.
    touched.insert (names.begin(), names.end());

    for (const auto& entry : touched)
    {
        const auto shown = getShownName (entry.first);
        const auto was = before.find (entry.first);

        // Example: before {1:"Kick"}, new {1:"Kick", 3:"Snare"}. Index 1 looks the same and is not
        // reported. Index 3 had no custom name before, so it is reported.
        if ((was == before.end() || was->second != shown) && onNameChanged)
            onNameChanged (entry.first, shown, origin);
    }
}

//==============================================================================
bool ChannelModel::setLinked (int index, bool linked, ChangeOrigin origin)
{
    // Only even indices 0 to 126 are accepted, which is 64 pairs, one per bit of
    // getActiveLinkBits. Index 126 links inputs 127-128 and sets bit 63.
    if (index < 0 || index % 2 != 0 || index > 126 || isLinkStored (index) == linked)
        return false;

    if (linked)
        setup.linkedInputs.insert (index);
    else
        setup.linkedInputs.erase (index);

    juce::Logger::writeToLog ("Inputs " + juce::String (index + 1) + "-" + juce::String (index + 2) + (linked ? " linked" : " unlinked"));

    if (onLinkChanged)
        onLinkChanged (index, linked, origin);

    if (onActiveLinksChanged)
        onActiveLinksChanged (getActiveLinkBits());

    // Selecting the second input of a new pair selects the pair.
    if (selectedIndex == index + 1 && isLinkActive (index))
        applySelection (index, origin);

    return true;
}

void ChannelModel::replaceLinks (const std::set<int>& links, ChangeOrigin origin)
{
    // A copy is taken because setLinked erases from the very set being walked.
    const auto before = setup.linkedInputs;

    for (const auto index : before)
        if (links.count (index) == 0)
            setLinked (index, false, origin);

    // setLinked ignores links already stored and invalid indices, so only real additions are
    // reported.
    for (const auto index : links)
        setLinked (index, true, origin);
}

std::uint64_t ChannelModel::getActiveLinkBits() const
{
    std::uint64_t bits = 0;

    for (const auto index : setup.linkedInputs)
        if (isLinkActive (index) && index / 2 < 64)
            bits |= std::uint64_t { 1 } << (index / 2);

    return bits;
}
