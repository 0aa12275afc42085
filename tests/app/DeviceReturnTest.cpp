// A device lost while in use (a dead JACK server, an unplugged interface) comes
// back by itself, checked through the real window with fake devices.

#include "support/CaseName.h"
#include "support/LogCapture.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"
#include "support/OSCPeer.h"

#include <gtest/gtest.h>

namespace
{
// "Eight" is the device the window starts on and later loses; "Other" stays listed so a test can
// choose it while Eight is awaited. Their 8 and 4 channels let the strip count tell which one is
// open.
const FakeDeviceInfo eight { "Eight", numberedNames ("In", 8), numberedNames ("Out", 8) };
const FakeDeviceInfo other { "Other", numberedNames ("In", 4), numberedNames ("Out", 4) };

/** The window on "Eight" with input 3 heard on outputs 3-4. */
struct Window : MainWindowProbe
{
    // The pair index 1 and channel index 2 chosen here are the values every test later expects the
    // pending return to remember and the reopen to restore.
    Window()
        : MainWindowProbe ({ eight, other })
    {
        // The slow opens of a device that does not start follow this clock alone.
        devices().getTimeMs = [this]
        { return clockMs; };
        // Runs the start-up's own posted changes first, so they land before the selection below
        // and not over it.
        pumpMessages (100);
        selectors().pair.setSelectedItemIndex (1, juce::sendNotificationSync);
        channels().click (2);
    }

    // The fake type's device list is what checkDevicesAlive compares against; addDevice and
    // removeDevice only take effect at the next check.
    FakeAudioIODeviceType& type() { return *fakeDevices->fakeType; }

    /** As a dead JACK server leaves it: gone from the list and closed, noticed by the check. */
    void lose()
    {
        devices().checkDevicesAlive(); // seen running
        // Unlisting before closing matters: a device closed but still listed is reopened at once
        // on the next check (see AServerRestartedBetweenTwoChecksIsReopened), so only this order
        // gives a loss that is awaited.
        type().removeDevice ("Eight");
        fakeDevices->getCurrentAudioDevice()->close();
        devices().checkDevicesAlive();
        // Lets the posted reaction to the loss (cleared selection, footer text) run before the
        // test asserts on it.
        pumpMessages (200);
    }

    void comeBack()
    {
        // Listing Eight again and checking is what triggers the reopen; the 200 ms pump lets the
        // reopen and the restore of pair and channel finish.
        type().addDevice (eight);
        devices().checkDevicesAlive();
        pumpMessages (200);
    }

    /** Lost, then back as a device that opens but never calls back. */
    void comeBackDead()
    {
        // No check follows the re-add, so the dead return is first noticed at the caller's first
        // tick().
        lose();
        auto dead = eight;
        // The copy keeps the name "Eight", so it is taken as the awaited device's return, but it
        // opens without ever calling back.
        dead.neverCallsBack = true;
        type().addDevice (dead);
    }

    /** The check a second later. */
    void tick()
    {
        // The getTimeMs hook reads this field, so each tick is one second of device-manager time;
        // the five-second spacing of slow opens is counted in these ticks.
        clockMs += 1000.0;
        devices().checkDevicesAlive();
        pumpMessages (50);
    }

    // Matches by suffix because the footer shows "Audio device 'Eight' did not start" once the
    // quick reopens give up.
    bool notStarted() { return footer().getInputLabel().getText().endsWith ("did not start"); }

    // Only tick() advances it; lose(), comeBack() and direct checks leave the clock where it is.
    double clockMs = 0.0;
};

TEST (DeviceReturn, ALossClearsTheSelectionAndRemembersWhatWasInUse)
{
    Window w;
    ASSERT_EQ (w.router().getSelectedInputChannel(), 2);

    w.lose();

    EXPECT_EQ (w.router().getSelectedInputChannel(), -1);
    EXPECT_EQ (w.channels().getSelectedIndex(), -1);
    EXPECT_EQ (w.channels().getNumChannels(), 0);
    EXPECT_EQ (w.label(), "No Input Selected");
    EXPECT_EQ (w.selectors().input.getText(), "(No Device)");
    EXPECT_EQ (w.selectors().output.getText(), "(No Device)");
    EXPECT_EQ (w.footer().getInputLabel().getText(), "Waiting for Eight to return");

    // The pending return records the type and both device names along with the pair and channel
    // indices set in the constructor.
    const auto& awaited = w.devices().getPendingReturn();
    ASSERT_TRUE (awaited.isPending());
    EXPECT_EQ (awaited.get().type, w.fakeDevices->getCurrentAudioDeviceType());
    EXPECT_EQ (awaited.get().input, "Eight");
    EXPECT_EQ (awaited.get().output, "Eight");
    EXPECT_EQ (awaited.get().pair, 1);
    EXPECT_EQ (awaited.get().channel, 2);

    // Quitting now keeps the user's devices, not the fallback.
    w.session().save();
    // Reading the default config file back shows that the save wrote the awaited device names and
    // pair, not the "(No Device)" state now shown.
    AppConfig saved;
    saved.readFrom (AppConfig::getDefaultConfigFile());
    EXPECT_EQ (saved.setup.inputDevice, "Eight");
    EXPECT_EQ (saved.setup.outputDevice, "Eight");
    EXPECT_EQ (saved.setup.outputPair, 1);
    // Removed so the next Window in this process starts from no session file rather than from this
    // saved one.
    AppConfig::getDefaultConfigFile().deleteFile();
}

TEST (DeviceReturn, TheReturnReopensBothSidesAndRestoresPairAndSelection)
{
    Window w;
    w.lose();
    // Created after the first loss, so only the reopen messages of the two returns below are
    // counted.
    LogCapture log;

    // Two rounds check that a second loss and return restore the same state; the final count of 2
    // shows one reopen per return.
    for (int round = 0; round < 2; ++round)
    {
        w.comeBack();

        EXPECT_FALSE (w.devices().getPendingReturn().isPending());
        EXPECT_EQ (w.selectors().input.getText(), "Eight");
        EXPECT_EQ (w.selectors().output.getText(), "Eight");
        EXPECT_EQ (w.strips().getNumStrips(), 8);
        EXPECT_EQ (w.selectors().pair.getSelectedItemIndex(), 1);
        EXPECT_EQ (w.router().getSelectedOutputPair(), 1);
        EXPECT_EQ (w.router().getSelectedInputChannel(), 2);
        EXPECT_TRUE (w.strips().getStrip (2)->getSelected());
        EXPECT_EQ (w.footer().getInputLabel().getText(), "Input: Eight");

        // Only the first round loses again, so the loop ends with Eight open.
        if (round == 0)
            w.lose();
    }

    EXPECT_EQ (log.count ("Audio device 'Eight' returned - reopening it"), 2);
}

TEST (DeviceReturn, ASubscriberIsToldOfTheLossAndOfTheRestoredStateOnce)
{
    Window w;
    OSCPeer phone;
    w.osc().handleMessage ({ "/subscribe", {} }, phone.endpoint());
    // The exact lists compared after the loss and after the return hold nothing earlier, so each
    // received() call yields only what arrived since the previous one.
    ASSERT_EQ (phone.received(), juce::StringArray ("/subscribed i 10"));

    w.lose();
    // Channels go out one-based over OSC: no selection (-1) is sent as 0.
    EXPECT_TRUE (phone.received().contains ("/status/selected-channel i 0"));

    w.comeBack();
    auto back = phone.received();
    // The reopened output starts on its first pair before the restore moves it.
    back.removeString ("/status/selected-output-pair i 0");
    // The restored state is sent once, in this order; channel index 2 goes out as 3.
    EXPECT_EQ (back, juce::StringArray ({ "/device/input/selected s Eight", "/device/output/selected s Eight", "/status/selected-output-pair i 1", "/status/selected-channel i 3" }));
}

TEST (DeviceReturn, AServerRestartedBetweenTwoChecksIsReopened)
{
    // Closed by the dead server, but listed again by the time the check looks.
    Window w;
    // The first check sees the device running; it is then closed but never unlisted, so the next
    // check reopens it at once.
    w.devices().checkDevicesAlive();
    w.fakeDevices->getCurrentAudioDevice()->close();
    LogCapture log;

    w.devices().checkDevicesAlive();
    pumpMessages (200);

    EXPECT_EQ (log.count ("Audio device 'Eight' returned - reopening it"), 1);
    ASSERT_NE (w.fakeDevices->getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (w.fakeDevices->getCurrentAudioDevice()->isPlaying());
    EXPECT_EQ (w.selectors().pair.getSelectedItemIndex(), 1);
    EXPECT_EQ (w.router().getSelectedInputChannel(), 2);
}

//==============================================================================
TEST (DeviceReturn, AReturnThatDoesNotStartIsOpenedAgainUpToALimit)
{
    // deadOpens is the number of attempts (the return plus any reopens) that get the dead device
    // before a working one replaces it; opensAgain is the expected count of quick reopens.
    struct Case
    {
        const char* name;
        int deadOpens; // opens whose device never calls back
        int opensAgain;
        bool givesUp;
    };

    // Traced: with deadOpens 1 the return is dead, the device is swapped before the next check,
    // and one reopen starts it. With 3, the return and two reopens are dead and the third reopen
    // starts it. With 99 the swap never happens, so after three reopens the return is given up.
    for (const auto& c : { Case { "starts on the second open", 1, 1, false },
                           Case { "starts on the last open", 3, 3, false },
                           Case { "never starts", 99, 3, true } })
    {
        SCOPED_TRACE (c.name);
        Window w;
        w.lose();
        LogCapture log;
        auto dead = eight;
        dead.neverCallsBack = true;
        w.type().addDevice (dead);

        const auto attempts = [&log]
        { return log.count ("Audio device 'Eight' returned - reopening it") + log.count ("Audio device 'Eight' did not start - opening it again"); };

        // These checks never advance clockMs, so no five-second slow reopen follows a give-up and
        // the third case's count stays at exactly 3.
        for (int tick = 0; tick < 8; ++tick)
        {
            // The swap happens before the check, so the very next open gets the device that
            // starts.
            if (attempts() == c.deadOpens)
            {
                w.type().removeDevice ("Eight");
                w.type().addDevice (eight);
            }

            w.devices().checkDevicesAlive();
            pumpMessages (50);
        }

        EXPECT_EQ (log.count ("Audio device 'Eight' did not start - opening it again"), c.opensAgain);
        // count matches whole messages: the "opening it again" lines are not counted here, or the
        // cases that start could not expect 0.
        EXPECT_EQ (log.count ("Audio device 'Eight' did not start"), c.givesUp ? 1 : 0);

        if (! c.givesUp)
        {
            EXPECT_EQ (w.selectors().pair.getSelectedItemIndex(), 1);
            EXPECT_EQ (w.router().getSelectedInputChannel(), 2);
            EXPECT_EQ (w.strips().getNumStrips(), 8);
        }
    }
}

TEST (DeviceReturn, AReturnThatNeverStartsIsShownInTheFooterAndOpenedEveryFiveSeconds)
{
    Window w;
    w.comeBackDead();
    LogCapture log;

    // Up to the give-up the footer shows nothing of the failure.
    for (int tick = 0; tick < 5; ++tick) // the return, three quick opens, giving up
    {
        EXPECT_FALSE (w.notStarted()) << "tick " << tick;
        w.tick();
    }

    ASSERT_EQ (log.count ("Audio device 'Eight' did not start"), 1);
    EXPECT_TRUE (w.notStarted());
    EXPECT_EQ (w.footer().getInputLabel().getText(), "Audio device 'Eight' did not start");

    // Opened again 5 s after the last open, and again 5 s later.
    const auto opensBefore = w.type().opens;
    std::vector<int> slowOpens;

    for (int tick = 0; tick < 9; ++tick)
    {
        w.tick();
        slowOpens.push_back (log.count ("Audio device 'Eight' still did not start - opening it again"));
    }

    // The third quick open is at 4000 ms on the clock and the give-up at 5000 ms. These ticks run
    // at 6000 to 14000 ms, so the first slow open lands on the fourth tick (9000 ms) and the next
    // on the ninth (14000 ms).
    EXPECT_EQ (slowOpens, (std::vector<int> { 0, 0, 0, 1, 1, 1, 1, 1, 2 }));
    EXPECT_GT (w.type().opens, opensBefore);
    EXPECT_TRUE (w.notStarted());

    // It works again: the next slow open starts it, and the footer says no more.
    w.type().removeDevice ("Eight");
    // Swapping in the working device means the next slow open starts it; 30 ticks allow several
    // five-second spacings.
    w.type().addDevice (eight);

    for (int tick = 0; tick < 30 && w.notStarted(); ++tick)
        w.tick();

    EXPECT_FALSE (w.notStarted());
    EXPECT_EQ (w.footer().getInputLabel().getText(), "Input: Eight");
    // "started" is logged once, for the slow open that worked.
    EXPECT_EQ (log.count ("Audio device 'Eight' started"), 1);
    EXPECT_EQ (w.selectors().pair.getSelectedItemIndex(), 1);
    EXPECT_EQ (w.router().getSelectedInputChannel(), 2);
}

//==============================================================================
struct ChoiceCase
{
    // The name is what PrintTo shows, so a failing instance is reported by its case name.
    const char* name;
    // Each choice switches the input to "Other" by a different route while Eight is awaited.
    std::function<void (Window&)> choose;

    friend void PrintTo (const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

// An empty fixture is enough: TEST_P needs a TestWithParam class to attach to.
class AChoiceWhileWaiting : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P (AChoiceWhileWaiting, CancelsTheReturn)
{
    Window w;
    w.lose();
    LogCapture log;

    // The pump after the choice lets the asynchronous routes (the selector's async notification)
    // take effect.
    GetParam().choose (w);
    pumpMessages (200);

    EXPECT_FALSE (w.devices().getPendingReturn().isPending());
    EXPECT_EQ (w.footer().getInputLabel().getText(), "Input: Other");
    EXPECT_EQ (log.count ("Audio device 'Eight' returned - reopening it"), 0);

    // Eight returning after the choice must not pull the window back: input stays "Other" with its
    // 4 strips.
    w.comeBack();

    EXPECT_EQ (w.selectors().input.getText(), "Other");
    EXPECT_EQ (w.strips().getNumStrips(), 4);
    EXPECT_EQ (log.count ("Audio device 'Eight' returned - reopening it"), 0);
}

TEST_P (AChoiceWhileWaiting, EndsTheOpensOfAReturnThatDoesNotStart)
{
    AppConfig::getDefaultConfigFile().deleteFile(); // on "Eight", whatever a test before chose
    Window w;
    w.comeBackDead();

    // Five ticks reach the given-up state traced in the test above.
    for (int tick = 0; tick < 5; ++tick)
        w.tick();

    ASSERT_TRUE (w.notStarted());
    LogCapture log;

    GetParam().choose (w);
    pumpMessages (200);
    // One tick after the choice clears the footer's failure text.
    w.tick();

    EXPECT_FALSE (w.notStarted());
    EXPECT_EQ (w.footer().getInputLabel().getText(), "Input: Other");

    // Twelve seconds span more than two slow-open spacings, so any slow open still scheduled for
    // Eight would have been logged.
    for (int tick = 0; tick < 12; ++tick)
        w.tick();

    EXPECT_EQ (log.count ("Audio device 'Eight' still did not start - opening it again"), 0);
    EXPECT_EQ (w.selectors().input.getText(), "Other");
}

INSTANTIATE_TEST_SUITE_P (
    Sources,
    AChoiceWhileWaiting,
    ::testing::Values (
        ChoiceCase { "InTheWindow", [] (Window& w)
                     { w.selectors().input.setText ("Other", juce::sendNotificationAsync); } },
        ChoiceCase { "OverOSC", [] (Window& w)
                     { w.osc().handleMessage ({ "/device/input/select", { RemoteArgument::string ("Other") } }); } },
        ChoiceCase { "ByAConfigurationLoad", [] (Window& w)
                     {
                         // The loaded configuration names both sides; the other two routes set
                         // only the input, yet all three end with "Input: Other".
                         ConfigFile file;
                         file.setup.inputDevice = "Other";
                         file.setup.outputDevice = "Other";
                         w.session().applyConfiguration (file);
                     } }),
    CaseName {});

//==============================================================================
TEST (DeviceReturn, AtStartASessionDeviceNotListedIsAwaitedThenOpened)
{
    // The session names "Nine", which no fake lists, with pair index 2, so the start-up has
    // nothing to open and awaits it instead.
    AppConfig::getDefaultConfigFile().replaceWithText (R"(<AudioCorvaneConfig selectedInputDevice="Nine" selectedOutputDevice="Nine" selectedOutputPair="2"/>)");
    Window w;
    pumpMessages (100);

    ASSERT_TRUE (w.devices().getPendingReturn().isPending());
    EXPECT_EQ (w.footer().getInputLabel().getText(), "Waiting for Nine to return");
    EXPECT_EQ (w.selectors().output.getText(), "(No Device)");

    // Six outputs give three pairs, so the saved pair index 2 is valid once Nine appears.
    w.type().addDevice ({ "Nine", numberedNames ("In", 6), numberedNames ("Out", 6) });
    w.devices().checkDevicesAlive();
    pumpMessages (200);

    EXPECT_EQ (w.selectors().output.getText(), "Nine");
    EXPECT_EQ (w.strips().getNumStrips(), 6);
    EXPECT_EQ (w.router().getSelectedOutputPair(), 2);
    // Removed so later tests start without this session file.
    AppConfig::getDefaultConfigFile().deleteFile();
}
} // namespace
