/*
 * A track-list row that holds a mini meter and a one-line name editor, and paints its own dot,
 * number and clip mark. Typed text goes through cleanName and handleTextEditorReturnKey, which
 * report to onNameChanged only when the stored name really changes. The row also listens to the
 * editor's mouse events, so mouseDown sees right clicks on the name too. resized carves fixed
 * widths from the left, and paint draws the dot and number in the same slots.
 */
#include "channels/TrackListItem.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

TrackListItem::TrackListItem (int channelIndexToShow, const juce::String& initialName)
    : channelIndex (channelIndexToShow), name (initialName)
{
    using namespace ColorScheme;

    addAndMakeVisible (meter);
    addAndMakeVisible (nameEditor);

    nameEditor.setMultiLine (false);
    // At most 20 characters can be typed.
    nameEditor.setInputRestrictions (20);
    nameEditor.setFont (Typography::getFont (Typography::Style::Body, Typography::Weight::Regular));
    nameEditor.setJustification (juce::Justification::centredLeft);
    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::textColourId, TextPrimary);
    nameEditor.setColour (juce::TextEditor::highlightColourId, Primary.withAlpha ((juce::uint8) 0x59));
    nameEditor.setColour (juce::TextEditor::highlightedTextColourId, TextPrimary);
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    nameEditor.setText (name, juce::dontSendNotification);
    // The name fills most of the row: a right-click on it opens the row's menu, not the editor's.
    nameEditor.setPopupMenuEnabled (false);
    // The editor's mouse events also reach this row's handlers; mouseDown tells them apart by
    // eventComponent.
    nameEditor.addMouseListener (this, false);

    // Return commits, then asks for the next channel (forward is true).
    nameEditor.onReturnKey = [this]
    {
        handleTextEditorReturnKey();

        if (onNavigate)
            onNavigate (channelIndex, true);
    };
    // Escape puts back the last committed name without committing anything.
    nameEditor.onEscapeKey = [this]
    { nameEditor.setText (name, juce::dontSendNotification); };
    // Losing focus commits like Return but does not navigate.
    nameEditor.onFocusLost = [this]
    { handleTextEditorReturnKey(); };
}

juce::String TrackListItem::cleanName (const juce::String& typed)
{
    juce::String cleaned;

    // Trimmed first, then filtered: "  Kick<1>\t " becomes "Kick<1>" and then "Kick1".
    for (auto c : typed.trim())
        if (c >= 32 && c != 127 && c != '&' && c != '<' && c != '>')
            cleaned += juce::String::charToString (c);

    return cleaned;
}

void TrackListItem::handleTextEditorReturnKey()
{
    const auto typed = nameEditor.getText();
    const auto t = cleanName (typed);

    // A name that cleans to nothing, such as "<>" or only spaces, is refused, and the editor shows
    // the stored name again.
    if (t.isEmpty())
    {
        nameEditor.setText (name, juce::dontSendNotification);
        return;
    }

    if (t != typed)
        nameEditor.setText (t, juce::dontSendNotification);

    // Return followed by focus loss commits the same text twice; the second time t equals name, so
    // it is reported only once.
    if (t != name)
    {
        name = t;

        if (onNameChanged)
            onNameChanged (channelIndex, t);
    }
}

void TrackListItem::showName (const juce::String& newName)
{
    // The stored name is updated too, so a later focus loss with this text finds no change and
    // reports nothing.
    name = newName;
    nameEditor.setText (newName, juce::dontSendNotification);
}

void TrackListItem::setSelected (bool shouldBeSelected)
{
    if (shouldBeSelected == isSelected)
        return;

    isSelected = shouldBeSelected;
    repaint();
}

void TrackListItem::setClipped (bool shouldShowClip)
{
    if (shouldShowClip == clipped)
        return;

    clipped = shouldShowClip;
    // The editor's width depends on clipped, so the layout is redone.
    resized();
    repaint();
}

juce::Rectangle<int> TrackListItem::getClipMarkArea (int w, int h) noexcept
{
    // A 14 by 12 box, 22 px in from the right and centred vertically: w 200 and h 28 give x 178
    // and y 8; it is clamped at 0 in tiny rows.
    return { juce::jmax (0, w - 22), juce::jmax (0, (h - 12) / 2), 14, juce::jmin (12, h) };
}

void TrackListItem::focusName()
{
    nameEditor.grabKeyboardFocus();
    nameEditor.selectAll();
}

//==============================================================================
void TrackListItem::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void TrackListItem::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void TrackListItem::mouseDown (const juce::MouseEvent& e)
{
    // Checked before the editor filter, so a right click on the name opens the menu as well.
    if (e.mods.isPopupMenu() && onMenuRequested)
        return onMenuRequested (channelIndex, *this);

    // The editor handles its own left clicks.
    if (e.eventComponent != this)
        return;

    // Three pixels of slack around the mark make it easier to hit.
    if (clipped && getClipMarkArea (getWidth(), getHeight()).expanded (3).contains (e.getPosition()))
    {
        if (onClipMarkClicked)
            onClipMarkClicked (channelIndex);

        return;
    }

    focusName();
}

void TrackListItem::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Each take gets at most what is left, never below zero. For w 200: c is 8+16+32 = 56 with 6
    // px held back, m is 40, g is 10, and rest is 98. The meter sits at x 56 and the editor at 106
    // with width 88, which leaves the 6 px reserve at the right.
    auto left = w;
    const auto take = [&left] (int wanted)
    {
        const auto taken = juce::jmin (wanted, juce::jmax (0, left));
        left -= taken;
        return taken;
    };

    auto c = take (8);
    take (6); // right reserve
    c += take (16);
    c += take (32);
    const auto m = take (40);
    const auto g = juce::jmin (left, 10);
    const auto rest = left;
    const auto mh = juce::jmin (14, h - 8);

    // In a narrow row m shrinks but the meter keeps its 40 px width, shifted left by half the
    // shortfall.
    meter.setBounds (c - (40 - m) / 2, (h - mh) / 2, 40, mh);
    // The clip mark, while shown, takes the end of the name's room.
    const auto markRoom = clipped ? 18 : 0;
    nameEditor.setBounds (c + m + g, 4, juce::jmax (0, rest - g - markRoom), juce::jmax (0, h - 8));
}

void TrackListItem::paint (juce::Graphics& g)
{
    using namespace ColorScheme;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Rectangle<float> row (2.0f, 1.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 2.0f));

    // The selected fill takes precedence over the hover fill.
    if (isSelected || isHovered)
    {
        g.setColour (isSelected ? ListRowSelected : ListRowHover);
        g.fillRoundedRectangle (row, 4.0f);
    }

    if (isSelected)
    {
        g.setColour (ListRowSelectedBorder);
        g.drawRoundedRectangle (row, 4.0f, 1.0f);
    }

    // A slot of up to 12 px holds the 8 px dot at x 8; the number then starts at 24 and is at most
    // 28 wide, ending before the meter at 56.
    const auto d = juce::jmin (12, juce::jmax (0, getWidth() - 16));
    g.setColour (isSelected ? ActiveIndicatorOn : ActiveIndicatorOff);
    g.fillEllipse ((float) (8 + (d - 8) / 2), (float) ((getHeight() - 8) / 2), 8.0f, 8.0f);

    g.setColour (isSelected ? Primary : TextSecondary);
    g.setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
    const auto numberX = 8 + d + 4;
    // The channel number is shown one-based.
    g.drawText (juce::String (channelIndex + 1),
                juce::Rectangle<int> (numberX, 0, juce::jmin (28, juce::jmax (0, getWidth() - numberX)), getHeight()),
                juce::Justification::centredLeft,
                true);

    if (clipped)
    {
        g.setColour (Error);
        g.fillRoundedRectangle (getClipMarkArea (getWidth(), getHeight()).toFloat(), 3.0f);
    }
}
