// The meter bridge in the real window: 64 inputs at the default 800 x 600 take the
// bridge, whose meters select, rename, reset their clip and move the focus by key
// through the same paths the strips use; the "Meter bridge" item forces it and the
// session keeps that.

#include "app/ChannelMenu.h"
#include "support/ComponentProbe.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// Builds one fake device, "Stage box", with inputs named "Mic 1" to "Mic N" and two outputs.
std::vector<FakeDeviceInfo> interface (int inputs)
{
    juce::StringArray names;

    for (int i = 0; i < inputs; ++i)
        names.add ("Mic " + juce::String (i + 1));

    return { { "Stage box", names, { "Out 1", "Out 2" } } };
}

struct Window : MainWindowProbe
{
    // Defaults to 64 inputs, which the first test expects to show the bridge at the default size.
    // The loop is run so the layout is done before the checks.
    explicit Window (int inputs = 64)
        : MainWindowProbe (interface (inputs))
    {
        pumpMessages (50);
    }

    CompactMeter& meter (int index) { return *bridge().getMeter (index); }

    // Gives Edit menu item 14 as "text|shortcut|ticked", or an empty string if no item has that
    // id.
    juce::String bridgeMenuItem()
    {
        const auto menu = main->getMenuForIndex (1, {});
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().itemID == 14)
                return items.getItem().text + "|" + items.getItem().shortcutKeyDescription + "|" + juce::String ((int) items.getItem().isTicked);
        return {};
    }
};

TEST (MeterBridgeWindow, SixtyFourInputsInTheDefaultWindowShowTheBridgeInThreeRows)
{
    Window w;
    ASSERT_TRUE (w.inputs().isBridgeShown());
    EXPECT_EQ (w.bridge().getNumMeters(), 64);
    EXPECT_EQ (w.strips().getNumStrips(), 0);
    EXPECT_EQ (w.stripViewport().getViewedComponent(), &w.bridge());
    // With 22 columns, meter 22 starts the second row 8 pixels below meter 0, and meters 44 and 63
    // share the third row.
    EXPECT_EQ (w.meter (22).getY(), w.meter (0).getBottom() + 8);
    EXPECT_EQ (w.meter (63).getBottom(), w.meter (44).getBottom());
    EXPECT_LE (w.bridge().getHeight(), w.stripViewport().getHeight());
    // The tooltip numbers inputs from 1, so index 36 reads "37".
    EXPECT_EQ (w.meter (36).getTooltip(), "37 - Mic 37");
}

TEST (MeterBridgeWindow, EightInputsKeepTheStrips)
{
    Window w (8);
    EXPECT_FALSE (w.inputs().isBridgeShown());
    EXPECT_EQ (w.strips().getNumStrips(), 8);
}

TEST (MeterBridgeWindow, AClickSelectsRoutesAndNamesTheInputInTheHeaderAndASecondClears)
{
    Window w;
    w.channels().rename (36, "Kick");
    auto& meter = w.meter (36);
    // A press inside a bridge meter goes down the same selection path as a strip: router, row,
    // header label and tooltip all show the renamed input.
    meter.mouseDown (ComponentProbe::mouseAt (meter, 10, 80));

    EXPECT_EQ (w.router().getSelectedInputChannel(), 36);
    EXPECT_TRUE (meter.getSelected());
    EXPECT_FALSE (w.meter (35).getSelected());
    EXPECT_EQ (w.tracks()->getSelectedChannel(), 36);
    EXPECT_EQ (w.label(), "Input 37: Kick");
    EXPECT_EQ (meter.getTooltip(), "37 - Kick");

    // A second press on the selected meter clears the selection to -1.
    meter.mouseDown (ComponentProbe::mouseAt (meter, 10, 80));
    EXPECT_EQ (w.router().getSelectedInputChannel(), -1);
    EXPECT_FALSE (meter.getSelected());
    EXPECT_EQ (w.label(), "No Input Selected");
}

TEST (MeterBridgeWindow, TheMenuRenamesAndResetsTheClipOfItsInput)
{
    Window w;
    // Raising the router's flag alone marks nothing. poll() latches it into the clip indicators,
    // which the meter then shows.
    w.router().clipFlags.raise (5);
    w.clips().poll();
    ASSERT_TRUE (w.meter (5).isClipped());

    // Lists the input's menu as "text|enabled" in one string. It is rebuilt on each call, so it
    // reflects the current latch.
    const auto items = [&w]
    {
        juce::StringArray texts;
        const auto menu = ChannelMenu::build (5, w.channels(), w.clips());
        for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
            texts.add (item.getItem().text + "|" + juce::String ((int) item.getItem().isEnabled));
        return texts.joinIntoString (", ");
    };
    EXPECT_EQ (items(), "6 - Mic 6|1, Rename...|1, Reset Clip|1, Link with Next Input|0");

    ChannelMenu::perform (ChannelMenu::resetClip, 5, *w, w.channels(), w.clips());
    EXPECT_FALSE (w.clips().isLatched (5));
    EXPECT_FALSE (w.meter (5).isClipped());
    // After the reset, "Reset Clip" is disabled; "Link with Next Input" is disabled both times.
    EXPECT_EQ (items(), "6 - Mic 6|1, Rename...|1, Reset Clip|0, Link with Next Input|0");

    ChannelMenu::perform (ChannelMenu::rename, 5, *w, w.channels(), w.clips());
    pumpMessages (50);
    auto* dialog = dynamic_cast<juce::AlertWindow*> (ComponentProbe::windowNamed ("Rename Input 6"));
    ASSERT_NE (dialog, nullptr);
    // The entered "  Snare <top>" is stored as "Snare top", without the leading spaces or angle
    // brackets, in the session, the tooltip and the row.
    dialog->getTextEditor ("name")->setText ("  Snare <top>");
    dialog->exitModalState (1);
    pumpMessages (50);

    EXPECT_EQ (w.config().setup.trackNames.at (5), "Snare top");
    EXPECT_EQ (w.meter (5).getTooltip(), "6 - Snare top");
    EXPECT_EQ (w.tracks()->getItem (5)->getName(), "Snare top");
}

TEST (MeterBridgeWindow, ArrowsMoveTheFocusAndSpaceSelectsTheFocusedInput)
{
    Window w;
    // A meter can take keyboard focus only on the desktop, so the window content is shown inside a
    // parent added to it.
    juce::Component parent;
    parent.setBounds (0, 0, 800, 600);
    parent.addAndMakeVisible (*w);
    parent.addToDesktop (0);
    parent.setVisible (true);
    pumpMessages (50);

    w.meter (0).grabKeyboardFocus();
    ASSERT_TRUE (w.meter (0).hasKeyboardFocus (false));

    // Offers the key to the focused meter first, and to the bridge if the meter does not take it.
    const auto press = [&] (int key)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused->keyPressed (juce::KeyPress (key)) || w.bridge().keyPressed (juce::KeyPress (key));
    };

    EXPECT_TRUE (press (juce::KeyPress::rightKey));
    EXPECT_TRUE (w.meter (1).hasKeyboardFocus (false));
    // Down moves one row of 22 columns, from meter 1 to meter 23.
    EXPECT_TRUE (press (juce::KeyPress::downKey));
    EXPECT_TRUE (w.meter (23).hasKeyboardFocus (false));
    EXPECT_TRUE (press (juce::KeyPress::spaceKey));
    EXPECT_EQ (w.router().getSelectedInputChannel(), 23);
    // End moves to the last meter, 63.
    EXPECT_TRUE (press (juce::KeyPress::endKey));
    EXPECT_TRUE (w.meter (63).hasKeyboardFocus (false));
    parent.removeChildComponent (&*w);
}

TEST (MeterBridgeWindow, TheMenuItemAndItsShortcutForceTheBridgeTickedAndTheSessionKeepsIt)
{
    {
        Window w (8);
        // With 8 inputs the strips show, so the item starts unticked.
        EXPECT_EQ (w.bridgeMenuItem(), "Meter bridge|ctrl + shift + B|0");

        EXPECT_TRUE (w->keyPressed (juce::KeyPress ('b', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE (w.inputs().isBridgeShown());
        EXPECT_EQ (w.bridge().getNumMeters(), 8);
        EXPECT_EQ (w.bridgeMenuItem(), "Meter bridge|ctrl + shift + B|1");
        EXPECT_EQ (w.saved()->getStringAttribute ("meterBridge"), "1");
    }

    // A new window reads the session written above and starts with the bridge forced, even with 8
    // inputs.
    Window again (8);
    EXPECT_TRUE (again.inputs().isBridgeForced());
    EXPECT_TRUE (again.inputs().isBridgeShown());

    // Item 14 turns the forced bridge off, the strips return, and the session records "0".
    again->menuItemSelected (14, 0);
    EXPECT_FALSE (again.inputs().isBridgeShown());
    EXPECT_EQ (again.strips().getNumStrips(), 8);
    EXPECT_EQ (again.saved()->getStringAttribute ("meterBridge"), "0");
}
} // namespace
