#pragma once

#include "audio/LevelTargets.h"
#include "channels/ChannelStripManager.h"
#include "channels/MeterBridge.h"

#include <cstdint>
#include <functional>
#include <vector>

/** The inputs in the centre of the window: the strip grid, or the meter bridge once
    strips would be too small to show their label and meter, or while the bridge is
    forced. Only the view shown holds meters; a switch empties the other view first,
    so the level words handed to the audio callback are always the shown view's.
    Selection and clip marks go to both views, which keep them for their next set.
    [message thread]
*/
class ChannelViews final
{
public:
    /** The strips' side, in pixels at the current scale, under which the bridge takes
        over, and the side from which the strips come back: in between, the view shown
        stays, so a resize across the edge does not flicker. */
    static constexpr int bridgeBelow = 64;
    static constexpr int stripsFrom = 72;

    ChannelViews (ChannelStripManager& strips, juce::Component& stripContainer, MeterBridge& bridge, juce::Viewport& viewport);

    void showChannels (const juce::StringArray& names);
    void showSelection (int index, int width = 1);
    void showName (int index, const juce::String& name);
    void showClip (int index, bool clipped);

    /** The active links, bit i for the pair starting at input 2i: a pair's strips sit side by side. */
    void showLinks (std::uint64_t bits);
    int getNumInputs() const noexcept;
    /** The shown view's meters' level words. */
    void addLevelTargets (LevelTargets& targets) const;
    /** The positions on the scale that the shown meters show now. */
    void readPositions (std::vector<float>& positions) const;

    /** The bridge whatever the size (the "Meter bridge" menu item); laid out again at once. */
    void setBridgeForced (bool forced);
    bool isBridgeForced() const noexcept { return bridgeForced; }
    bool isBridgeShown() const noexcept { return bridgeShown; }

    /** Places the viewport, chooses the view for its size and lays that view out. */
    void layOut (juce::Rectangle<int> viewportBounds);

    /** Whether the bridge is to be shown for strips of this side, given what is shown now. */
    static bool choosesBridge (bool bridgeShownNow, int stripSide) noexcept;

    //==============================================================================
    std::function<void (int index)> onInputClicked;
    std::function<void (int index)> onClipMarkClicked;
    std::function<void (int index, juce::Component& target)> onMenuRequested;
    /** Before a view's meters are destroyed, and after a new set exists. */
    std::function<void()> onMetersWillChange;
    std::function<void()> onMetersChanged;
    /** The other view is now shown. */
    std::function<void()> onViewSwitched;

private:
    void show (bool bridge);

    ChannelStripManager& strips;
    juce::Component& stripContainer;
    MeterBridge& bridge;
    juce::Viewport& viewport;
    bool bridgeShown = false;
    bool bridgeForced = false;
    std::uint64_t links = 0;

    JUCE_DECLARE_NON_COPYABLE (ChannelViews)
};
