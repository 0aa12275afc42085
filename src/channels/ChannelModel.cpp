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

    // The views mark the selection again as they rebuild; a selection whose channel
    // is gone is cleared everywhere, the router included.
    if (onChannelsChanged)
        onChannelsChanged();

    if (hasDevice && selectedIndex >= getNumChannels())
        applySelection (-1, ChangeOrigin::device());
}

//==============================================================================
bool ChannelModel::select (int index, ChangeOrigin origin)
{
    return applySelection (juce::jmax (-1, index), origin);
}

void ChannelModel::click (int index)
{
    applySelection (index == selectedIndex ? -1 : index, ChangeOrigin::window());
}

bool ChannelModel::selectPrevious (ChangeOrigin origin)
{
    const auto n = getNumChannels();

    if (n == 0)
        return false;

    const auto candidate = selectedIndex <= 0 ? n - 1 : selectedIndex - 1;
    return applySelection (candidate == selectedIndex ? -1 : candidate, origin);
}

bool ChannelModel::selectNext (ChangeOrigin origin)
{
    const auto n = getNumChannels();

    if (n == 0)
        return false;

    const auto candidate = (selectedIndex >= 0 && selectedIndex + 1 < n) ? selectedIndex + 1 : 0;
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
    replaceAllNames ({}, origin);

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
    std::map<int, juce::String> before;

    for (const auto& entry : setup.trackNames)
        before[entry.first] = getShownName (entry.first);

    setup.trackNames = names;
    rebuild();

    auto touched = before;
    touched.insert (names.begin(), names.end());

    for (const auto& entry : touched)
    {
        const auto shown = getShownName (entry.first);
        const auto was = before.find (entry.first);

        if ((was == before.end() || was->second != shown) && onNameChanged)
            onNameChanged (entry.first, shown, origin);
    }
}
