#include "channels/ChannelModel.h"

ChannelModel::ChannelModel (SetupRecord& setupToUse)
    : setup (setupToUse)
{
}

juce::String ChannelModel::getShownName (int index) const
{
    if (const auto custom = setup.trackNames.find (index); custom != setup.trackNames.end())
        return custom->second;

    return deviceNames[index].isNotEmpty() ? deviceNames[index] : "Input " + juce::String (index + 1);
}

juce::StringArray ChannelModel::getShownNames() const
{
    juce::StringArray names;

    for (int i = 0; i < getNumChannels(); ++i)
        names.add (getShownName (i));

    return names;
}

juce::String ChannelModel::getInputLabel() const
{
    return makeInputChannelLabel (selectedIndex < getNumChannels() ? selectedIndex : -1, deviceNames);
}

juce::String ChannelModel::makeInputChannelLabel (int channelIndex, const juce::StringArray& deviceInputNames)
{
    if (channelIndex < 0)
        return "No Input Selected";

    auto name = deviceInputNames[channelIndex];

    if (name.isEmpty())
        name = "Channel " + juce::String (channelIndex + 1);

    return "Input " + juce::String (channelIndex + 1) + ": " + name;
}

//==============================================================================
void ChannelModel::setDeviceChannels (const std::optional<juce::StringArray>& deviceInputNames)
{
    hasDevice = deviceInputNames.has_value();
    deviceNames = hasDevice ? *deviceInputNames : juce::StringArray();
    rebuild();
}

void ChannelModel::rebuild()
{
    if (onChannelsWillChange)
        onChannelsWillChange();

    if (onChannelsChanged)
        onChannelsChanged();

    // Without a device nothing else changes. With one, a selection still there is
    // marked again and told everyone, so the window shows what is routed; a
    // selection whose channel is gone is cleared everywhere, the router included.
    if (hasDevice && selectedIndex >= 0)
        applySelection (selectedIndex < getNumChannels() ? selectedIndex : -1);
}

//==============================================================================
void ChannelModel::click (int index)
{
    applySelection (index == selectedIndex ? -1 : index);
}

void ChannelModel::selectPrevious()
{
    const auto n = getNumChannels();

    if (n == 0)
        return;

    const auto candidate = selectedIndex <= 0 ? n - 1 : selectedIndex - 1;
    applySelection (candidate == selectedIndex ? -1 : candidate);
}

void ChannelModel::selectNext()
{
    const auto n = getNumChannels();

    if (n == 0)
        return;

    const auto candidate = (selectedIndex >= 0 && selectedIndex + 1 < n) ? selectedIndex + 1 : 0;
    applySelection (candidate == selectedIndex ? -1 : candidate);
}

void ChannelModel::clearSelection()
{
    applySelection (-1);
}

void ChannelModel::applySelection (int newIndex)
{
    selectedIndex = newIndex;

    if (onSelectionChanged)
        onSelectionChanged (newIndex);
}

//==============================================================================
void ChannelModel::rename (int index, const juce::String& name)
{
    setup.trackNames[index] = name;

    // Shown at once: a name that appears only after the next device change looks lost.
    if (onNameChanged)
        onNameChanged (index, name);

    juce::Logger::writeToLog ("Channel " + juce::String (index + 1) + " renamed to: " + name);
}

void ChannelModel::clearAllNames()
{
    setup.trackNames.clear();

    rebuild();

    if (onNamesCleared && hasDevice)
        onNamesCleared (deviceNames);

    juce::Logger::writeToLog ("All track names cleared (not saved - use File > Save to persist)");
}

void ChannelModel::replaceNames (const std::map<int, juce::String>& names)
{
    setup.trackNames = names;

    rebuild();
}
