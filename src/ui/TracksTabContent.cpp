/*
 * Shows one TrackListItem per channel name in a vertically scrolling viewport, and passes each
 * row's edits, navigation, clip clicks and menu requests out through its callbacks.
 * updateChannelList replaces all rows and reapplies the selection and clip marks kept here. The
 * audio callback takes the rows' level words and the active flag from addLevelTargets.
 * onRowsWillChange and onRowsChanged bracket each rebuild so that it can let go of the old rows
 * first.
 */
#include "ui/TracksTabContent.h"

#include "look/ColorScheme.h"

TracksTabContent::TracksTabContent()
{
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&listContainer, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (6);

    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, ColorScheme::Primary.withAlpha ((juce::uint8) 0x99));
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    bar.setColour (juce::ScrollBar::trackColourId, ColorScheme::BackgroundMedium.withAlpha ((juce::uint8) 0x4C));
}

TracksTabContent::~TracksTabContent()
{
    // The owner stops the audio callback from reaching the rows before it destroys the tab.
    items.clear();
}

TrackListItem* TracksTabContent::getItem (int index) const noexcept
{
    // Any index outside 0 to count-1, such as the -1 of no selection, gives nullptr, so callers
    // can pass unchecked numbers.
    return juce::isPositiveAndBelow (index, getNumItems()) ? items[(size_t) index].get() : nullptr;
}

void TracksTabContent::addLevelTargets (LevelTargets& targets) const
{
    for (const auto& item : items)
        targets.addTrackItem (item->getMeter().getLevelWord());

    // The flag is a member, so this pointer is valid only while the tab lives.
    targets.tracksActive = &isActive;
}

void TracksTabContent::updateChannelList (const juce::StringArray& names)
{
    rebuildList (names);
}

void TracksTabContent::rebuildList (const juce::StringArray& names)
{
    if (! items.empty())
    {
        if (onRowsWillChange)
            onRowsWillChange();

        while (! items.empty())
        {
            listContainer.removeChildComponent (items.back().get());
            items.pop_back();
        }
    }

    for (int i = 0; i < names.size(); ++i)
    {
        auto item = std::make_unique<TrackListItem> (i, names[i]);
        // The row callbacks capture this; the rows are owned by items, so they never outlive the
        // tab.
        item->onNameChanged = [this] (int index, const juce::String& name)
        { storeName (index, name); };
        item->onNavigate = [this] (int index, bool forward)
        { navigate (index, forward); };
        item->onClipMarkClicked = [this] (int index)
        {
            if (onClipMarkClicked)
                onClipMarkClicked (index);
        };
        item->onMenuRequested = [this] (int index, juce::Component& row)
        {
            if (onMenuRequested)
                onMenuRequested (index, row);
        };
        // A bit set by showClip before this row existed comes back here; unset bits read as false.
        item->setClipped (shownClips[i]);
        listContainer.addAndMakeVisible (*item);
        items.push_back (std::move (item));
    }

    if (auto* item = getItem (selectedChannel))
        item->setSelected (true);

    resized();

    if (onRowsChanged)
        onRowsChanged();
}

void TracksTabContent::storeName (int index, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (index, getNumItems()))
        return;

    if (onChannelNameChanged)
        onChannelNameChanged (index, name);
}

void TracksTabContent::navigate (int index, bool forward)
{
    const auto n = getNumItems();

    if (n == 0)
        return;

    int target;

    // Wraps around: with 5 rows, forward from 4 goes to 0 and backward from 0 goes to 4.
    if (forward)
        target = index + 1 < n ? index + 1 : 0;
    else
        target = index <= 0 ? n - 1 : index - 1;

    if (auto* item = getItem (target))
        item->focusName();

    scrollToRow (target);
}

void TracksTabContent::scrollToRow (int index)
{
    if (auto* item = getItem (index))
        viewport.setViewPosition (0, juce::jmax (0, item->getY() - rowHeight));
}

void TracksTabContent::setSelectedChannel (int channel, int width)
{
    for (int i = 0; i < selectedWidth; ++i)
        if (auto* previous = getItem (selectedChannel + i))
            previous->setSelected (false);

    selectedChannel = channel;
    selectedWidth = width;

    // Goes last to first, so the final scroll lands on channel itself: channel 4 with width 2
    // scrolls to 5, then to 4 at view position 84.
    for (int i = width - 1; i >= 0; --i)
    {
        if (auto* item = getItem (channel + i))
        {
            item->setSelected (true);
            scrollToRow (channel + i);
        }
    }
}

void TracksTabContent::showClip (int channel, bool clipped)
{
    if (channel < 0)
        return;

    // Stored even for a channel with no row yet, so a later rebuild shows it.
    shownClips.setBit (channel, clipped);

    if (auto* item = getItem (channel))
        item->setClipped (clipped);
}

void TracksTabContent::setChannelName (int channel, const juce::String& name)
{
    if (auto* item = getItem (channel))
        item->showName (name);
}

void TracksTabContent::commitPendingEdit()
{
    for (auto& item : items)
        if (item->getNameEditor().hasKeyboardFocus (true))
            item->handleTextEditorReturnKey();
}

void TracksTabContent::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::BackgroundDark.withAlpha ((juce::uint8) 0x99));
}

void TracksTabContent::resized()
{
    viewport.setBounds (getLocalBounds());
    // 6 matches the scroll bar thickness set in the constructor, so the rows never sit under the
    // bar.
    const auto rowWidth = viewport.getWidth() - 6;
    // At least the viewport's height: 10 rows of 28 give 280, but a 400-high viewport makes it
    // 400.
    listContainer.setSize (rowWidth, juce::jmax (viewport.getHeight(), rowHeight * getNumItems()));

    for (int i = 0; i < getNumItems(); ++i)
        items[(size_t) i]->setBounds (0, rowHeight * i, rowWidth, rowHeight);
}
