/*
 * Builds and owns one CompactMeter per input and forwards their clicks, clip-mark clicks and menu
 * requests to its own callbacks. showSelection and showClip record what they show, so that
 * showChannels can give a new set of meters the same marks. onMetersWillChange and onMetersChanged
 * bracket each rebuild, around which the level words from addLevelTargets change. A focused
 * meter's unused arrow, Home and End keys move the focus, a row at a time for up and down.
 */
#include "channels/MeterBridge.h"

MeterBridge::MeterBridge()
{
    // Focus moves between the meters inside; the bridge itself takes none.
    setWantsKeyboardFocus (false);
}

MeterBridge::~MeterBridge()
{
    // The owner stops audio and withdraws the level words before it destroys the bridge.
    while (! meters.empty())
        meters.pop_back();
}

CompactMeter* MeterBridge::getMeter (int position) const noexcept
{
    return juce::isPositiveAndBelow (position, getNumMeters()) ? meters[(size_t) position].get() : nullptr;
}

juce::StringArray MeterBridge::getNames() const
{
    juce::StringArray names;

    for (const auto& meter : meters)
        names.add (meter->getChannelName());

    return names;
}

void MeterBridge::addLevelTargets (LevelTargets& targets) const
{
    for (const auto& meter : meters)
        targets.addStrip (meter->getLevelWord());
}

//==============================================================================
void MeterBridge::showChannels (const juce::StringArray& names)
{
    // onMetersWillChange fires only when old meters exist; onMetersChanged fires after every call,
    // even for an empty list.
    if (! meters.empty())
    {
        if (onMetersWillChange)
            onMetersWillChange();

        while (! meters.empty())
        {
            removeChildComponent (meters.back().get());
            meters.pop_back();
        }
    }

    for (int i = 0; i < names.size(); ++i)
    {
        auto meter = std::make_unique<CompactMeter> (i, names[i]);
        // Selection and clip marks come from the recorded state, not from the old meters.
        meter->setSelected (shownSelection >= 0 && i >= shownSelection && i < shownSelection + shownWidth);
        meter->setClipped (shownClips[i]);
        // The lambdas read the bridge's callbacks at call time, so those may be set or replaced
        // after the meters exist.
        meter->onClick = [this] (int index)
        {
            if (onMeterClicked)
                onMeterClicked (index);
        };
        meter->onClipMarkClicked = [this] (int index)
        {
            if (onClipMarkClicked)
                onClipMarkClicked (index);
        };
        meter->onMenuRequested = [this] (int index, juce::Component& target)
        {
            if (onMenuRequested)
                onMenuRequested (index, target);
        };
        addAndMakeVisible (*meter);
        meters.push_back (std::move (meter));
    }

    if (onMetersChanged)
        onMetersChanged();
}

void MeterBridge::showSelection (int index, int width)
{
    shownSelection = index;
    shownWidth = width;

    // A negative index clears every mark; a width of 2 marks index and index + 1.
    for (int i = 0; i < getNumMeters(); ++i)
        meters[(size_t) i]->setSelected (index >= 0 && i >= index && i < index + width);
}

void MeterBridge::showName (int index, const juce::String& name)
{
    if (auto* meter = getMeter (index))
        meter->setName (name);
}

void MeterBridge::showClip (int index, bool clipped)
{
    if (index < 0)
        return;

    // Recorded in the bit set even when no meter has that index yet, so a later showChannels still
    // shows it.
    shownClips.setBit (index, clipped);

    if (auto* meter = getMeter (index))
        meter->setClipped (clipped);
}

//==============================================================================
int MeterBridge::getColumns() const noexcept
{
    int columns = 0;

    // Counts the meters on the first one's row, found by equal y: ten meters in rows of four give
    // 4, so Up and Down step by 4. With no meters the result is 1.
    while (columns < getNumMeters() && meters[(size_t) columns]->getY() == meters.front()->getY())
        ++columns;

    return juce::jmax (1, columns);
}

void MeterBridge::focusMeter (int position)
{
    // Targets past either end land on the first or last meter.
    auto* meter = getMeter (juce::jlimit (0, getNumMeters() - 1, position));

    if (meter == nullptr)
        return;

    meter->grabKeyboardFocus();

    // Inside a scrolling view the focused meter comes into sight.
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
    {
        // Scrolls the least distance that brings the meter into view: with the view at 0 and 100
        // tall, a meter from 150 to 190 moves the view to 90.
        auto y = viewport->getViewPositionY();
        y = juce::jmin (y, meter->getY());
        y = juce::jmax (y, meter->getBottom() - viewport->getViewHeight());
        viewport->setViewPosition (viewport->getViewPositionX(), y);
    }
}

bool MeterBridge::keyPressed (const juce::KeyPress& key)
{
    int focused = -1;

    for (int i = 0; i < getNumMeters(); ++i)
        if (meters[(size_t) i]->hasKeyboardFocus (false))
            focused = i;

    // Without a focused meter, or with any modifier held, the key is left to other handlers.
    if (focused < 0 || key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();
    int target;

    if (code == juce::KeyPress::leftKey)
        target = focused - 1;
    else if (code == juce::KeyPress::rightKey)
        target = focused + 1;
    else if (code == juce::KeyPress::upKey)
        target = focused - getColumns();
    else if (code == juce::KeyPress::downKey)
        target = focused + getColumns();
    else if (code == juce::KeyPress::homeKey)
        target = 0;
    else if (code == juce::KeyPress::endKey)
        target = getNumMeters() - 1;
    else
        return false;

    // The key is consumed even when the target clamps back to the same meter, as Left does on the
    // first one.
    focusMeter (target);
    return true;
}
