// The window's hook table, checked through the real window: a click, a key, a
// typed name, an OSC request and a loaded file each reach every view and the
// router through the one channel model.

#include "support/ComponentProbe.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"
#include "support/OSCPeer.h"

#include <gtest/gtest.h>

namespace
{
// A window over one fake device, "Eight", with eight inputs and four outputs; only the first and
// third inputs have device names. The constructor runs the message loop so the window's queued
// set-up is finished before any test reads it.
struct Window : MainWindowProbe
{
    Window()
        : MainWindowProbe ({ { "Eight", { "Mic 1", "", "Mic 3", "", "", "", "", "" }, { "Out 1", "Out 2", "Out 3", "Out 4" } } })
    {
        pumpMessages (50);
    }

    // Reads each strip's selected flag in strip order, so one vector comparison proves which strip
    // is marked and that no other is.
    std::vector<bool> stripMarks()
    {
        std::vector<bool> marks;
        for (int i = 0; i < strips().getNumStrips(); ++i)
            marks.push_back (strips().getStrip (i)->getSelected());
        return marks;
    }

    // Presses the mouse 5 pixels in from the strip's top-left corner, the event a user's click
    // delivers, so selection goes through the strip's own handler.
    void click (int strip)
    {
        auto& s = *strips().getStrip (strip);
        s.mouseDown (ComponentProbe::mouseAt (s, 5, 5));
    }
};

TEST (WindowWiring, TheOpenDevicesInputsBecomeStripsAndTracksRows)
{
    Window w;
    ASSERT_EQ (w.strips().getNumStrips(), 8);
    ASSERT_NE (w.tracks(), nullptr);
    EXPECT_EQ (w.tracks()->getNumItems(), 8);
    // Input 2 has an empty device name, so its strip falls back to the 1-based "Input 2".
    EXPECT_EQ (w.strips().getStripNames()[1], "Input 2");
}

TEST (WindowWiring, AStripClickRoutesMarksSelectsTheRowAndLabelsAndASecondClickClears)
{
    Window w;
    ASSERT_EQ (w.strips().getNumStrips(), 8);

    // The router counts inputs from 0 and the label counts from 1: index 2 shows as "Input 3",
    // followed by its device name "Mic 3".
    w.click (2);

    EXPECT_EQ (w.router().getSelectedInputChannel(), 2);
    EXPECT_EQ (w.stripMarks(), std::vector<bool> ({ false, false, true, false, false, false, false, false }));
    EXPECT_EQ (w.tracks()->getSelectedChannel(), 2);
    EXPECT_EQ (w.label(), "Input 3: Mic 3");

    // Clicking the strip that is already selected toggles the selection off, which the router
    // reports as -1.
    w.click (2);

    EXPECT_EQ (w.router().getSelectedInputChannel(), -1);
    EXPECT_EQ (w.stripMarks(), std::vector<bool> (8, false));
    EXPECT_EQ (w.label(), "No Input Selected");
}

TEST (WindowWiring, TheHeaderArrowsStepThroughTheSameSelection)
{
    Window w;
    // With nothing selected, stepping back wraps to the last input, 7, and stepping forward from 7
    // wraps to 0.
    w.header().onPreviousChannel();
    EXPECT_EQ (w.router().getSelectedInputChannel(), 7);
    EXPECT_TRUE (w.strips().getStrip (7)->getSelected());

    w.header().onNextChannel();
    EXPECT_EQ (w.router().getSelectedInputChannel(), 0);
    EXPECT_EQ (w.tracks()->getSelectedChannel(), 0);
    EXPECT_EQ (w.label(), "Input 1: Mic 1");
}

TEST (WindowWiring, ATypedTrackNameReachesTheStripAndTheSession)
{
    Window w;
    auto& row = *w.tracks()->getItem (4);
    // The text is set without a notification, so only the return key commits the name, as typing
    // and pressing Enter would.
    row.getNameEditor().setText ("Vox", juce::dontSendNotification);
    row.handleTextEditorReturnKey();
    pumpMessages (30);

    EXPECT_EQ (w.strips().getStrip (4)->getChannelName(), "Vox");
    EXPECT_EQ (w.config().setup.trackNames.at (4), "Vox");
    EXPECT_TRUE (w.saved()->toString().contains ("<Channel index=\"4\" name=\"Vox\"/>"));
}

TEST (WindowWiring, OSCRequestsReachTheStripsRowsAndFader)
{
    Window w;
    // OSC addresses number inputs from 1: selecting 4 marks index 3, and "/channel/6/name" renames
    // index 5. A linear gain of 0.5 is 20·log10(0.5) ≈ -6.02 dB on the fader.
    w.osc().handleMessage ({ "/channel/select", { RemoteArgument::int32 (4) } });
    w.osc().handleMessage ({ "/channel/6/name", { RemoteArgument::string ("Keys") } });
    w.osc().handleMessage ({ "/output/gain/linear", { RemoteArgument::float32 (0.5f) } });
    pumpMessages (50);

    EXPECT_TRUE (w.strips().getStrip (3)->getSelected());
    EXPECT_EQ (w.tracks()->getSelectedChannel(), 3);
    EXPECT_EQ (w.strips().getStrip (5)->getChannelName(), "Keys");
    EXPECT_EQ (w.tracks()->getItem (5)->getName(), "Keys");
    EXPECT_EQ (w.config().setup.trackNames.at (5), "Keys");
    EXPECT_NEAR (w.outputMeter()->getGainDb(), -6.02f, 0.01f);
    EXPECT_EQ (w.router().getGain(), 0.5f);
}

TEST (WindowWiring, AConfigurationFileGoesOutAndComesBackThroughTheSession)
{
    Window w;
    w.channels().rename (0, "Kick");
    w.router().setGain (2.0f);

    ConfigFile saved;
    w.session().gatherConfiguration (saved);
    EXPECT_EQ (saved.setup.trackNames.at (0), "Kick");
    EXPECT_EQ (saved.setup.outputGain, 2.0f);
    EXPECT_EQ (saved.setup.inputDevice, "Eight");

    ConfigFile loaded = saved;
    // The loaded file names only input 1, so input 0 loses "Kick" and shows its device name "Mic
    // 1" again. A gain of 0 is expected to show as -60 dB on the meter.
    loaded.setup.trackNames = { { 1, "Snare" } };
    loaded.setup.outputGain = 0.0f;
    w.session().applyConfiguration (loaded);
    pumpMessages (50);

    EXPECT_EQ (w.strips().getStrip (0)->getChannelName(), "Mic 1");
    EXPECT_EQ (w.strips().getStrip (1)->getChannelName(), "Snare");
    EXPECT_EQ (w.tracks()->getItem (1)->getName(), "Snare");
    EXPECT_EQ (w.router().getGain(), 0.0f);
    EXPECT_EQ (w.outputMeter()->getGainDb(), -60.0f);
}
TEST (WindowWiring, EveryChangeInTheWindowOrFromAFileReachesASubscriber)
{
    Window w;
    ASSERT_EQ (w.strips().getNumStrips(), 8);
    OSCPeer phone;
    // The subscription reply arrives first. Each later read of received() holds only what came in
    // since the previous read, as the expected lists show.
    w.osc().handleMessage ({ "/subscribe", {} }, phone.endpoint());
    EXPECT_EQ (phone.received(), juce::StringArray ("/subscribed i 10"));

    // Each change goes out 1-based: a click on index 2 reports channel 3, and the rename of row 4
    // reports "/channel/5/name".
    w.click (2);
    w.outputMeter()->onGainChanged (-6.0f);
    // A synchronous notification makes the pair change go out before the loop is pumped.
    w.selectors().pair.setSelectedItemIndex (1, juce::sendNotificationSync);
    auto& row = *w.tracks()->getItem (4);
    row.getNameEditor().setText ("Vox", juce::dontSendNotification);
    row.handleTextEditorReturnKey();
    pumpMessages (30);
    EXPECT_EQ (phone.received(), juce::StringArray ({ "/status/selected-channel i 3", "/status/gain f -6.000", "/status/selected-output-pair i 1", "/channel/5/name s Vox" }));

    ConfigFile loaded;
    w.session().gatherConfiguration (loaded);
    // The file names only input 1, so that name goes out as channel 2. Input 4 has an empty device
    // name, so it falls back to "Input 5". The 0.5 gain is reported as -6.021 dB.
    loaded.setup.trackNames = { { 1, "Snare" } };
    loaded.setup.outputGain = 0.5f;
    w.session().applyConfiguration (loaded);
    pumpMessages (50);
    const auto fromFile = phone.received();
    EXPECT_TRUE (fromFile.contains ("/channel/2/name s Snare")) << fromFile.joinIntoString (" | ");
    EXPECT_TRUE (fromFile.contains ("/channel/5/name s Input 5")) << fromFile.joinIntoString (" | "); // its name gone
    EXPECT_TRUE (fromFile.contains ("/status/gain f -6.021")) << fromFile.joinIntoString (" | ");
}
} // namespace
