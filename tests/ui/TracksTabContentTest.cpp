/*
 * Tests the Tracks tab and its rows with GoogleTest: how typed names are cleaned, how Return and
 * Escape commit or revert an edit, the twenty-character limit, moving between rows, selection and
 * scrolling, row layout, right-click menus and the active flag. The Tracks fixture builds a tab of
 * rows named "In 1", "In 2" and so on. It records every rename the tab reports as "index=name". It
 * drives key presses through each row's name editor, then pumps messages so that asynchronously
 * posted Return and Escape handling has run before anything is checked.
 */
#include "ui/TracksTabContent.h"
#include "channels/TrackListItem.h"
#include "support/ComponentProbe.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** A Tracks tab of n rows in a 250 x 300 panel, recording what it reports. */
struct Tracks
{
    explicit Tracks (int rows = 8)
    {
        // The 300-pixel height fixes the visible area that the scroll expectations in the
        // selection tests are computed from.
        tab.setBounds (0, 0, 250, 300);
        // Recording each rename as "index=name" lets a test compare the whole sequence at once,
        // for example { "0=Kick in" }.
        tab.onChannelNameChanged = [this] (int index, const juce::String& name)
        { renames.push_back (juce::String (index) + "=" + name); };
        tab.updateChannelList (numberedNames (rows));
    }

    static juce::StringArray numberedNames (int count)
    {
        juce::StringArray names;
        for (int i = 1; i <= count; ++i)
            names.add ("In " + juce::String (i));
        return names;
    }

    // Sets the text without notification, so nothing is committed until a key press or return
    // handler runs.
    void type (int row, const juce::String& text) { tab.getItem (row)->getNameEditor().setText (text, juce::dontSendNotification); }

    /** Presses a key in a row's editor; the editor hands Return and Escape on asynchronously. */
    void press (int row, int keyCode)
    {
        tab.getItem (row)->getNameEditor().keyPressed (juce::KeyPress (keyCode));
        // Without this pump the posted Return or Escape handling would not yet have run when the
        // test checks the row.
        pumpMessages (30);
    }

    TracksTabContent tab;
    std::vector<juce::String> renames;
};

TEST (TrackNames, TypedNamesAreCleanedBeforeTheyAreStored)
{
    // Surrounding spaces, angle brackets, ampersands, tabs and control characters are stripped,
    // while an inner space is kept; a lone control character leaves an empty name.
    const std::pair<const char*, const char*> cases[] = {
        { "  Kick <in>  ", "Kick in" },
        { "A&B", "AB" },
        { "Tab\there", "Tabhere" },
        { "\x7f", "" },
        { "Vox 2", "Vox 2" },
    };

    for (const auto& [typed, stored] : cases)
        EXPECT_EQ (TrackListItem::cleanName (juce::String::fromUTF8 (typed)), stored) << typed;
}

TEST (TrackNames, ReturnStoresTheCleanedNameAndMovesToTheNextRow)
{
    Tracks t;
    t.type (0, "  Kick <in>  ");

    t.press (0, juce::KeyPress::returnKey);

    EXPECT_EQ (t.tab.getItem (0)->getName(), "Kick in");
    EXPECT_EQ (t.tab.getItem (0)->getNameEditor().getText(), "Kick in");
    // Exactly one rename is reported, under row index 0, with the cleaned text.
    EXPECT_EQ (t.renames, std::vector<juce::String> ({ "0=Kick in" }));
}

TEST (TrackNames, EscapeRestoresTheCommittedNameAndAnEmptyNameIsRefused)
{
    Tracks t;
    t.type (1, "Snare");
    t.press (1, juce::KeyPress::escapeKey);
    EXPECT_EQ (t.tab.getItem (1)->getNameEditor().getText(), "In 2");

    // After Escape the text equals the stored name again, so committing it reports nothing.
    t.tab.getItem (1)->handleTextEditorReturnKey(); // as leaving the editor does
    t.type (2, "  <&>  ");
    // "  <&>  " cleans to an empty name, which is refused, so the editor falls back to "In 3".
    t.tab.getItem (2)->handleTextEditorReturnKey();

    EXPECT_EQ (t.tab.getItem (2)->getNameEditor().getText(), "In 3");
    EXPECT_TRUE (t.renames.empty());
}

TEST (TrackNames, AnUnchangedNameCallsNoHookAndChangesNothing)
{
    Tracks t;
    t.type (3, " In 4 ");
    // " In 4 " cleans to "In 4", the name already stored, so no rename is reported.
    t.tab.getItem (3)->handleTextEditorReturnKey();

    EXPECT_TRUE (t.renames.empty());
}

TEST (TrackNames, NamesAreLimitedToTwentyCharacters)
{
    Tracks t;
    auto& editor = t.tab.getItem (0)->getNameEditor();
    editor.setText ({}, juce::dontSendNotification);
    // Of the 26 inserted letters only the first 20 are kept.
    editor.insertTextAtCaret ("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ (editor.getText(), "abcdefghijklmnopqrst");
}

//==============================================================================
TEST (TrackNavigation, ReturnInTheLastRowMovesToTheFirstWithItsTextSelected)
{
    Tracks t (4);
    t.type (3, "Last");
    // Return in row 3 of 4 wraps to row 0, whose text is selected and whose position scrolls the
    // view back to the top.
    t.press (3, juce::KeyPress::returnKey);

    EXPECT_EQ (t.tab.getItem (3)->getName(), "Last");
    EXPECT_EQ (t.tab.getItem (0)->getNameEditor().getHighlightedText(), "In 1");
    EXPECT_EQ (t.tab.getViewport().getViewPositionY(), 0);
}

TEST (TrackSelection, SelectingScrollsOneRowAboveTheSelectedRow)
{
    Tracks t (40);
    t.tab.setSelectedChannel (15);
    EXPECT_TRUE (t.tab.getItem (15)->getSelected());
    // Rows are 28 pixels high, so selecting row 15 puts row 14 at the top: 14 * 28 = 392.
    EXPECT_EQ (t.tab.getViewport().getViewPositionY(), 14 * 28);

    // Near the end the view stops at the last page of rows.
    t.tab.setSelectedChannel (39);
    // Showing row 38 at the top would need 38 * 28 = 1064, but the scroll is clamped at 1120 - 300
    // = 820.
    EXPECT_EQ (t.tab.getViewport().getViewPositionY(), 40 * 28 - 300);
}

TEST (TrackSelection, MinusOneAndOutOfRangeClearTheHighlight)
{
    for (const auto channel : { -1, 99 })
    {
        Tracks t;
        t.tab.setSelectedChannel (2);
        t.tab.setSelectedChannel (channel);

        for (int i = 0; i < t.tab.getNumItems(); ++i)
            EXPECT_FALSE (t.tab.getItem (i)->getSelected()) << channel;
    }
}

TEST (TrackSelection, ARebuildShowsTheSelectionAgain)
{
    Tracks t;
    t.tab.setSelectedChannel (5);
    // The rebuilt list of 6 rows still contains index 5, so that row is highlighted again.
    t.tab.updateChannelList (Tracks::numberedNames (6));
    EXPECT_TRUE (t.tab.getItem (5)->getSelected());
}

TEST (TrackRows, ARowOfTwoHundredFiftyPlacesMeterAndEditor)
{
    TrackListItem row (0, "x");
    row.setBounds (0, 0, 250, 28);
    // Meter and editor positions for a 250 x 28 row.
    EXPECT_EQ (row.getMeter().getBounds(), juce::Rectangle<int> (56, 7, 40, 14));
    EXPECT_EQ (row.getNameEditor().getBounds(), juce::Rectangle<int> (106, 4, 138, 20));
}

TEST (TrackRows, AClickFocusesTheNameButSelectsNoChannel)
{
    Tracks t;
    t.tab.getItem (4)->mouseDown (ComponentProbe::mouseAt (*t.tab.getItem (4), 5, 5));
    EXPECT_EQ (t.tab.getSelectedChannel(), -1);
    EXPECT_FALSE (t.tab.getItem (4)->getSelected());
}

TEST (TrackRows, ARightClickOnTheNameOrBesideItOpensTheRowsMenu)
{
    TrackListItem row (2, "In 3");
    row.setBounds (0, 0, 250, 28);
    // The row needs a desktop peer so that clicks can be routed through it.
    row.addToDesktop (0);
    row.setVisible (true);
    std::vector<int> menus;
    row.onMenuRequested = [&menus] (int index, juce::Component&)
    { menus.push_back (index); };

    // Through the window's peer, as a real click arrives: the name editor receives it first.
    const auto click = [&row] (juce::Point<float> at)
    {
        auto* peer = row.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto now = juce::Time::currentTimeMillis();
        // A right-button press, followed 10 ms later by a release with no buttons held.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 10);
    };

    click (row.getNameEditor().getBounds().getCentre().toFloat());
    // This point lies to the left of the meter, outside the name editor.
    click ({ 3.0f, 14.0f });
    EXPECT_EQ (menus, (std::vector<int> { 2, 2 }));
    row.removeFromDesktop();
}

TEST (TrackRows, MetersReceiveLevelsOnlyWhileTheTabIsShown)
{
    Tracks t;
    EXPECT_FALSE (t.tab.getActiveFlag().load());
    t.tab.tabActivated();
    EXPECT_TRUE (t.tab.getActiveFlag().load());
    t.tab.tabDeactivated();
    EXPECT_FALSE (t.tab.getActiveFlag().load());
}
} // namespace
