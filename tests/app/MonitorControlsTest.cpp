// Dim, mute and the clip indicators through the real window: keys, menu, buttons,
// the marks on strips and rows, and the header label all follow one state.

#include "support/ComponentProbe.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// One fake device with eight unnamed inputs and two outputs. The loop is run so set-up is done
// before the checks.
struct Window : MainWindowProbe
{
    Window()
        : MainWindowProbe ({ { "Eight", { "", "", "", "", "", "", "", "" }, { "Out 1", "Out 2" } } })
    {
        pumpMessages (50);
    }

    /** Whether the Edit menu shows a tick at the item of that name. */
    bool ticked (const juce::String& name)
    {
        // Finds the item by its text in the Edit menu. A missing item fails the test rather than
        // reading as unticked.
        const auto menu = main->getMenuForIndex (1, {});
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().text == name)
                return items.getItem().isTicked;
        ADD_FAILURE() << name.toStdString() << " is not in the Edit menu";
        return false;
    }

    bool clipShownInHeader() { return header().getTrackNavigation().isClipShown(); }
};

TEST (MonitorControls, KeysMenuAndButtonsShareOneDimAndOneMute)
{
    Window w;
    ASSERT_NE (w.outputTab(), nullptr);
    auto& dim = w.outputTab()->getDimButton();
    auto& mute = w.outputTab()->getMuteButton();
    const auto command = juce::ModifierKeys::commandModifier;

    // No component has the focus: the window forwards the key.
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('d', command, 0)));
    EXPECT_TRUE (w.router().isDimmed());
    EXPECT_TRUE (dim.getToggleState());
    EXPECT_TRUE (w.ticked ("Dim Output"));
    EXPECT_FALSE (w.ticked ("Mute Output"));
    EXPECT_EQ (w.saved()->getStringAttribute ("outputDim"), "1");

    // Edit item 12, "Mute Output", mutes the router, and the output tab's button and the menu tick
    // follow.
    w->menuItemSelected (12, 0);
    EXPECT_TRUE (w.router().isMuted());
    EXPECT_TRUE (mute.getToggleState());
    EXPECT_TRUE (w.ticked ("Mute Output"));

    // triggerClick posts the click to the message loop, so pumping is needed before the state is
    // read.
    dim.triggerClick();
    pumpMessages (50);
    EXPECT_FALSE (w.router().isDimmed());
    EXPECT_FALSE (dim.getToggleState());
    EXPECT_FALSE (w.ticked ("Dim Output"));

    // Cmd+M toggles off the mute the menu set, since both act on the same state.
    EXPECT_TRUE (w->keyPressed (juce::KeyPress ('m', command, 0)));
    EXPECT_FALSE (w.router().isMuted());
    EXPECT_FALSE (mute.getToggleState());
}

TEST (MonitorControls, DimAndMuteOutliveTheSession)
{
    {
        Window w;
        // Only mute changes here, and the next window must find it still set.
        w->keyPressed (juce::KeyPress ('m', juce::ModifierKeys::commandModifier, 0));
    }

    Window again;
    EXPECT_TRUE (again.router().isMuted());
    EXPECT_FALSE (again.router().isDimmed());
    ASSERT_NE (again.outputTab(), nullptr);
    EXPECT_TRUE (again.outputTab()->getMuteButton().getToggleState());
    // Toggles mute back off so the stored session does not start later windows muted.
    again->keyPressed (juce::KeyPress ('m', juce::ModifierKeys::commandModifier, 0));
}

TEST (MonitorControls, AClickOnAClipMarkResetsThatChannelOnlyAndKeepsTheSelection)
{
    Window w;
    ASSERT_EQ (w.strips().getNumStrips(), 8);
    ASSERT_NE (w.tracks(), nullptr);
    w.channels().click (1);
    // Raising flags on the router is not enough: poll() takes them into the latched indicators
    // that the views show.
    w.router().clipFlags.raise (1);
    w.router().clipFlags.raise (4);
    w.clips().poll();

    EXPECT_TRUE (w.strips().getStrip (1)->isClipped());
    EXPECT_TRUE (w.strips().getStrip (4)->isClipped());
    EXPECT_FALSE (w.strips().getStrip (0)->isClipped());
    EXPECT_TRUE (w.tracks()->getItem (4)->isClipped());
    EXPECT_TRUE (w.clipShownInHeader());

    auto& strip = *w.strips().getStrip (1);
    // Clicks the centre of the strip's clip mark, computed by the same static function from the
    // strip's size.
    const auto mark = ChannelStrip::getClipMarkArea ((float) strip.getWidth(), (float) strip.getHeight()).getCentre().roundToInt();
    strip.mouseDown (ComponentProbe::mouseAt (strip, mark.x, mark.y));

    // Only input 1's latch is reset, on both strip and row. Input 4 stays latched and the
    // selection stays at 1. The header's clip mark goes off although input 4 is still latched,
    // because it follows the selected input.
    EXPECT_FALSE (strip.isClipped());
    EXPECT_FALSE (w.tracks()->getItem (1)->isClipped());
    EXPECT_TRUE (w.strips().getStrip (4)->isClipped());
    EXPECT_EQ (w.channels().getSelectedIndex(), 1);
    EXPECT_FALSE (w.clipShownInHeader());

    // The row's mark does the same.
    auto& row = *w.tracks()->getItem (4);
    const auto rowMark = TrackListItem::getClipMarkArea (row.getWidth(), row.getHeight()).getCentre();
    row.mouseDown (ComponentProbe::mouseAt (row, rowMark.x, rowMark.y));
    EXPECT_FALSE (w.strips().getStrip (4)->isClipped());
    EXPECT_EQ (w.channels().getSelectedIndex(), 1);
}

TEST (MonitorControls, TheMenuResetsAllAndRebuiltStripsKeepTheirMarks)
{
    Window w;
    w.router().clipFlags.raise (6);
    pumpMessages (150); // the indicators poll by themselves
    ASSERT_TRUE (w.clips().isLatched (6));

    // Replacing the device channels rebuilds the strips. The latch on input 6 survives, and the
    // new strip shows it.
    w.channels().setDeviceChannels (juce::StringArray { "a", "b", "c", "d", "e", "f", "g", "h" });
    EXPECT_TRUE (w.strips().getStrip (6)->isClipped());

    // Item 13, "Reset Clip Indicators", clears every latch at once.
    w->menuItemSelected (13, 0);
    EXPECT_FALSE (w.strips().getStrip (6)->isClipped());
    EXPECT_TRUE (w.clips().getLatched().isEmpty());
}
TEST (MonitorControls, AnotherInputDeviceStartsWithNoClipLatched)
{
    // Two fake devices, "Eight" and "Four", so the input selector can switch between them.
    MainWindowProbe w ({ { "Eight", { "", "", "", "", "", "", "", "" }, { "Out 1", "Out 2" } },
                         { "Four", { "", "", "", "" }, { "Out 1", "Out 2" } } });
    pumpMessages (50);
    w.channels().click (1);
    w.router().clipFlags.raise (1);
    w.router().clipFlags.raise (6);
    w.clips().poll();
    w.router().clipFlags.raise (2); // clipped, not yet taken when the device goes
    ASSERT_TRUE (w.strips().getStrip (1)->isClipped());

    // Picks "Four" by its text with an async notification; the pump lets the switch and the strip
    // rebuild finish.
    w.selectors().input.setText ("Four", juce::sendNotificationAsync);
    pumpMessages (200);
    ASSERT_EQ (w.strips().getNumStrips(), 4);

    // No strip is marked, including input 2, whose flag was raised but never polled before the
    // switch. The latched set, the remote clipped list and the header mark are all empty.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (w.strips().getStrip (i)->isClipped()) << "strip " << i;

    EXPECT_TRUE (w.clips().getLatched().isEmpty());
    EXPECT_TRUE (w.remote().getClippedChannels().isEmpty()); // what "/status/clipped" lists
    EXPECT_FALSE (w.header().getTrackNavigation().isClipShown());
}
} // namespace
