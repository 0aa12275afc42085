#pragma once

#include "channels/MiniMeter.h"

#include <functional>

/** One row of the Tracks tab: activity dot, channel number, mini meter, the
    editable name and, while the input's clip indicator is latched, a red mark.
*/
class TrackListItem final : public juce::Component
{
public:
    TrackListItem (int channelIndexToShow, const juce::String& initialName);

    /** Called with the channel index and the new name when a changed name is committed. */
    std::function<void (int, const juce::String&)> onNameChanged;
    /** Called with the channel index and a forward flag after Return. */
    std::function<void (int, bool)> onNavigate;
    /** Called with the channel index when the clip mark is clicked. */
    std::function<void (int)> onClipMarkClicked;
    /** A right-click: the input's menu, beside this row. */
    std::function<void (int, juce::Component&)> onMenuRequested;

    void setClipped (bool shouldShowClip);
    bool isClipped() const noexcept { return clipped; }
    /** Where the clip mark sits in a row of this size. */
    static juce::Rectangle<int> getClipMarkArea (int w, int h) noexcept;

    /** Commits the editor's cleaned text as the name. */
    void handleTextEditorReturnKey();

    /** The text a typed name is stored as: trimmed, without control characters,
        DEL, '&', '<' and '>'. */
    static juce::String cleanName (const juce::String& typed);

    /** Shows a name stored elsewhere (a rename over OSC), without reporting it back. */
    void showName (const juce::String& newName);

    int getChannelIndex() const noexcept { return channelIndex; }
    const juce::String& getName() const noexcept { return name; }
    void setSelected (bool shouldBeSelected);
    bool getSelected() const noexcept { return isSelected; }
    MiniMeter& getMeter() noexcept { return meter; }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }

    /** Puts the cursor into the name with all of it selected. */
    void focusName();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    const int channelIndex;
    juce::String name;
    bool isSelected = false;
    bool isHovered = false;
    bool clipped = false;
    MiniMeter meter;
    juce::TextEditor nameEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackListItem)
};
