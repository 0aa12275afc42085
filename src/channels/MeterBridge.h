#pragma once

#include "audio/LevelTargets.h"
#include "channels/CompactMeter.h"

#include <functional>
#include <memory>
#include <vector>

/** The compact view of the inputs: one narrow meter per input channel, for inputs
    too many for strips. Like the strips it is a view of the channel model that
    shows names, selection and clip indicators and reports clicks; its owner places
    the meters. The arrow keys move the keyboard focus from meter to meter.
    [message thread]
*/
class MeterBridge final : public juce::Component
{
public:
    MeterBridge();
    ~MeterBridge() override;

    /** Replaces the meters by one per name; selection and clips are shown again. */
    void showChannels (const juce::StringArray& names);
    void showSelection (int index, int width = 1);
    void showName (int index, const juce::String& name);
    void showClip (int index, bool clipped);

    int getNumMeters() const noexcept { return (int) meters.size(); }
    CompactMeter* getMeter (int position) const noexcept;
    juce::StringArray getNames() const;

    /** Adds the meters' level words for the audio callback, where the strips' go. */
    void addLevelTargets (LevelTargets& targets) const;

    bool keyPressed (const juce::KeyPress&) override;

    //==============================================================================
    std::function<void (int index)> onMeterClicked;
    std::function<void (int index)> onClipMarkClicked;
    std::function<void (int index, juce::Component& meter)> onMenuRequested;

    /** Before any meter is destroyed, and after a new set exists: the audio callback
        must stop reaching the old meters first. */
    std::function<void()> onMetersWillChange;
    std::function<void()> onMetersChanged;

private:
    void focusMeter (int position);
    int getColumns() const noexcept;

    std::vector<std::unique_ptr<CompactMeter>> meters;
    int shownSelection = -1;
    /** 2 for a linked pair, whose both inputs light. */
    int shownWidth = 1;
    juce::BigInteger shownClips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterBridge)
};
