#pragma once

#include "audio/LevelTargets.h"
#include "channels/ChannelStrip.h"

#include <functional>
#include <memory>
#include <vector>

/** The strips: one per input channel, a view of the channel model that shows its
    names, selection and clip indicators and reports clicks. [message thread]
*/
class ChannelStripManager final
{
public:
    explicit ChannelStripManager (juce::Component& stripContainerToUse);
    ~ChannelStripManager();

    /** Replaces the strips by one per name; the selection mark is shown again. */
    void showChannels (const juce::StringArray& names);
    void showSelection (int index, int width = 1);
    void showName (int index, const juce::String& name);
    void showClip (int index, bool clipped);

    int getNumStrips() const noexcept { return (int) strips.size(); }
    ChannelStrip* getStrip (int position) const noexcept;
    juce::StringArray getStripNames() const;

    /** Adds the strips' level words for the audio callback. */
    void addLevelTargets (LevelTargets& targets) const;

    //==============================================================================
    std::function<void (int index)> onStripClicked;
    std::function<void (int index)> onClipMarkClicked;
    std::function<void (int index, juce::Component& strip)> onMenuRequested;

    /** Before any strip is destroyed, and after a new set exists: the audio callback
        must stop reaching the old strips first. */
    std::function<void()> onStripsWillChange;
    std::function<void()> onStripsChanged;

private:
    juce::Component& stripContainer;
    std::vector<std::unique_ptr<ChannelStrip>> strips;
    int shownSelection = -1;
    /** 2 for a linked pair, whose both inputs light. */
    int shownWidth = 1;
    juce::BigInteger shownClips;

    JUCE_DECLARE_NON_COPYABLE (ChannelStripManager)
};
