#include "channels/ChannelStripManager.h"

ChannelStripManager::ChannelStripManager (juce::AudioDeviceManager& deviceManagerToUse,
                                          juce::Component& stripContainerToUse,
                                          AppConfig* appConfigToUse)
    : deviceManager (deviceManagerToUse), stripContainer (stripContainerToUse), appConfig (appConfigToUse)
{
}

ChannelStripManager::~ChannelStripManager()
{
    // The owner stops audio before it destroys the manager.
    while (! strips.empty())
        strips.pop_back();
}

ChannelStrip* ChannelStripManager::getStrip (int position) const noexcept
{
    return juce::isPositiveAndBelow (position, getNumStrips()) ? strips[(size_t) position].get() : nullptr;
}

juce::StringArray ChannelStripManager::getStripNames() const
{
    juce::StringArray names;

    for (const auto& strip : strips)
        names.add (strip->getChannelName());

    return names;
}

juce::StringArray ChannelStripManager::getDeviceInputNames() const
{
    if (auto* device = deviceManager.getCurrentAudioDevice())
        return device->getInputChannelNames();

    return {};
}

//==============================================================================
void ChannelStripManager::updateChannelStrips()
{
    if (! strips.empty())
    {
        if (onStripsWillChange)
            onStripsWillChange();

        while (! strips.empty())
        {
            stripContainer.removeChildComponent (strips.back().get());
            strips.pop_back();
        }
    }

    if (deviceManager.getCurrentAudioDevice() == nullptr)
        return;

    const auto names = getDeviceInputNames();

    for (int i = 0; i < names.size(); ++i)
    {
        auto name = names[i].isNotEmpty() ? names[i] : "Input " + juce::String (i + 1);

        if (appConfig != nullptr)
            if (const auto custom = appConfig->customChannelNames.find (i); custom != appConfig->customChannelNames.end())
                name = custom->second;

        auto strip = std::make_unique<ChannelStrip> (i, name);
        strip->onClick = [this] (int index)
        { selectChannel (index); };
        stripContainer.addAndMakeVisible (*strip);
        strips.push_back (std::move (strip));
    }

    if (onStripsChanged)
        onStripsChanged();

    const auto previous = selectedIndex;

    if (previous >= 0 && previous < getNumStrips())
    {
        // Still there: mark it again and tell everyone, so the window shows what is routed.
        applySelection (previous);
        return;
    }

    if (previous >= 0)
    {
        // Gone: clear it everywhere, the router included.
        applySelection (-1);
        return;
    }

    if (onChannelLabelChanged)
        onChannelLabelChanged();
}

//==============================================================================
void ChannelStripManager::selectChannel (int index)
{
    applySelection (index == selectedIndex ? -1 : index);
}

void ChannelStripManager::selectPreviousChannel()
{
    const auto n = getNumStrips();

    if (n == 0)
        return;

    const auto candidate = selectedIndex <= 0 ? n - 1 : selectedIndex - 1;
    applySelection (candidate == selectedIndex ? -1 : candidate);
}

void ChannelStripManager::selectNextChannel()
{
    const auto n = getNumStrips();

    if (n == 0)
        return;

    const auto candidate = (selectedIndex >= 0 && selectedIndex + 1 < n) ? selectedIndex + 1 : 0;
    applySelection (candidate == selectedIndex ? -1 : candidate);
}

void ChannelStripManager::clearSelection()
{
    applySelection (-1);
}

void ChannelStripManager::applySelection (int newIndex)
{
    selectedIndex = newIndex;

    for (int i = 0; i < getNumStrips(); ++i)
        strips[(size_t) i]->setSelected (i == newIndex);

    if (onChannelSelected)
        onChannelSelected (newIndex);

    if (onChannelLabelChanged)
        onChannelLabelChanged();
}

//==============================================================================
void ChannelStripManager::handleChannelNameChanged (int index, const juce::String& name)
{
    if (appConfig != nullptr)
    {
        appConfig->customChannelNames[index] = name;
        appConfig->dirty = true;
    }

    // Shown at once: a name that appears only after the next device change looks lost.
    if (auto* strip = getStrip (index))
        strip->setName (name);

    juce::Logger::writeToLog ("Channel " + juce::String (index + 1) + " renamed to: " + name);
}

void ChannelStripManager::clearAllTrackNames()
{
    if (appConfig != nullptr)
    {
        appConfig->customChannelNames.clear();
        appConfig->dirty = true;
    }

    updateChannelStrips();

    if (onLayoutNeeded)
        onLayoutNeeded();

    if (onChannelNamesReset && deviceManager.getCurrentAudioDevice() != nullptr)
        onChannelNamesReset (getDeviceInputNames());

    juce::Logger::writeToLog ("All track names cleared (not saved - use File > Save to persist)");
}
