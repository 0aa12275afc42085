/*
 * Creates one ChannelStrip per name inside the given container, replaces the whole set on
 * showChannels and updates strips in place for selection, names and clips. The shown selection
 * range and the clip bits are kept here too, so freshly made strips start with the same marks.
 * Clicks, clip-mark clicks and menu requests from the strips are passed on through the manager's
 * own hooks. The stored lambdas capture this, which holds because the manager owns every strip.
 */
#include "channels/ChannelStripManager.h"

ChannelStripManager::ChannelStripManager (juce::Component& stripContainerToUse)
    : stripContainer (stripContainerToUse)
{
}

ChannelStripManager::~ChannelStripManager()
{
    // The owner stops audio and withdraws the level words before it destroys the manager.
    while (! strips.empty())
        strips.pop_back();
}

ChannelStrip* ChannelStripManager::getStrip (int position) const noexcept
{
    // An out-of-range position gives nullptr rather than touching the vector.
    return juce::isPositiveAndBelow (position, getNumStrips()) ? strips[(size_t) position].get() : nullptr;
}

juce::StringArray ChannelStripManager::getStripNames() const
{
    juce::StringArray names;

    for (const auto& strip : strips)
        names.add (strip->getChannelName());

    return names;
}

void ChannelStripManager::addLevelTargets (LevelTargets& targets) const
{
    for (const auto& strip : strips)
        targets.addStrip (strip->getLevelWord());
}

//==============================================================================
void ChannelStripManager::showChannels (const juce::StringArray& names)
{
    // onStripsWillChange fires only when strips are about to be destroyed, but onStripsChanged
    // fires every time.
    if (! strips.empty())
    {
        if (onStripsWillChange)
            onStripsWillChange();

        while (! strips.empty())
        {
            // Each strip is taken out of the container before its unique_ptr destroys it.
            stripContainer.removeChildComponent (strips.back().get());
            strips.pop_back();
        }
    }

    for (int i = 0; i < names.size(); ++i)
    {
        auto strip = std::make_unique<ChannelStrip> (i, names[i]);
        // The selected range runs from shownSelection to shownSelection + shownWidth - 1, so a
        // linked pair lights both strips.
        strip->setSelected (shownSelection >= 0 && i >= shownSelection && i < shownSelection + shownWidth);
        // A BigInteger bit never set reads as false, so new channels start unclipped.
        strip->setClipped (shownClips[i]);
        strip->onClick = [this] (int index)
        {
            if (onStripClicked)
                onStripClicked (index);
        };
        strip->onClipMarkClicked = [this] (int index)
        {
            if (onClipMarkClicked)
                onClipMarkClicked (index);
        };
        strip->onMenuRequested = [this] (int index, juce::Component& target)
        {
            if (onMenuRequested)
                onMenuRequested (index, target);
        };
        stripContainer.addAndMakeVisible (*strip);
        strips.push_back (std::move (strip));
    }

    if (onStripsChanged)
        onStripsChanged();
}

void ChannelStripManager::showSelection (int index, int width)
{
    shownSelection = index;
    shownWidth = width;

    for (int i = 0; i < getNumStrips(); ++i)
        strips[(size_t) i]->setSelected (index >= 0 && i >= index && i < index + width);
}

void ChannelStripManager::showName (int index, const juce::String& name)
{
    if (auto* strip = getStrip (index))
        strip->setName (name);
}

void ChannelStripManager::showClip (int index, bool clipped)
{
    // A negative index is ignored. Others are remembered even without a strip yet, so showChannels
    // can apply them later.
    if (index < 0)
        return;

    shownClips.setBit (index, clipped);

    if (auto* strip = getStrip (index))
        strip->setClipped (clipped);
}
