#pragma once

#include "audio/LevelTargets.h"
#include "channels/TrackListItem.h"
#include "ui/TabContent.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** The Tracks tab: one row per input channel, for naming the tracks of a session
    one after the other. It shows the monitored channel but never selects one.
*/
class TracksTabContent final : public TabContent
{
public:
    TracksTabContent();
    ~TracksTabContent() override;

    /** A name typed and committed in a row; the channel model stores it. */
    std::function<void (int, const juce::String&)> onChannelNameChanged;
    /** A row's clip mark was clicked: that channel's indicator is to be reset. */
    std::function<void (int)> onClipMarkClicked;
    /** A row's right-click, with the row to show the input's menu beside. */
    std::function<void (int, juce::Component&)> onMenuRequested;

    /** Before any row is destroyed, and after a new set exists: the audio callback
        must stop reaching the old rows' meters first. */
    std::function<void()> onRowsWillChange;
    std::function<void()> onRowsChanged;

    void updateChannelList (const juce::StringArray& names);
    void setSelectedChannel (int channel, int width = 1);
    /** Shows a name stored elsewhere in its row, without reporting it back. */
    void setChannelName (int channel, const juce::String& name);
    /** Shows or hides a channel's clip mark; rebuilt rows keep it. */
    void showClip (int channel, bool clipped);
    /** Commits a name still being typed: focus loss arrives too late for a save. */
    void commitPendingEdit();

    void tabActivated() override { isActive.store (true); }
    void tabDeactivated() override { isActive.store (false); }

    /** The "shown" flag the audio callback reads before raising the rows' meters. */
    const std::atomic<bool>& getActiveFlag() const noexcept { return isActive; }

    /** Adds the rows' level words and the shown flag for the audio callback. */
    void addLevelTargets (LevelTargets& targets) const;

    int getNumItems() const noexcept { return (int) items.size(); }
    TrackListItem* getItem (int index) const noexcept;
    int getSelectedChannel() const noexcept { return selectedChannel; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int rowHeight = 28;

private:
    void rebuildList (const juce::StringArray& names);
    void storeName (int index, const juce::String& name);
    void navigate (int index, bool forward);
    void scrollToRow (int index);

    juce::Viewport viewport;
    juce::Component listContainer;
    std::vector<std::unique_ptr<TrackListItem>> items;
    int selectedChannel = -1;
    int selectedWidth = 1;
    juce::BigInteger shownClips;
    std::atomic<bool> isActive { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracksTabContent)
};
