// The main component's hooks that no other test reaches: the OSC tab's edits, the
// error alert, a loaded file's gain and pair, and the window without a device.

#include "config/ConfigFile.h"
#include "diagnostics/ErrorHandler.h"
#include "platform/LogsFolder.h"
#include "support/ComponentProbe.h"
#include "support/FreePort.h"
#include "support/LogCapture.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
using ComponentProbe::windowNamed;

/** No session file left by an earlier test: a first start. */
struct FirstStart
{
    // Listed as the first base, FirstStart is constructed before MainWindowProbe, so the session
    // file is gone before the window reads it.
    FirstStart() { AppConfig::getDefaultConfigFile().deleteFile(); }
};

/** The window started (its posted start-up steps run) with the session unchanged. */
struct Started : private FirstStart
    , MainWindowProbe
{
    // With the probe's default devices, as in the NoDevice tests where the pair list is empty.
    Started() { settle(); }

    explicit Started (std::vector<FakeDeviceInfo> devices)
        : MainWindowProbe (std::move (devices))
    {
        settle();
    }

    void settle()
    {
        // Runs the start-up steps the window posts, so tests see the settled state.
        pumpMessages (50);
    }

    /** The bottom panel's OSC tab, chosen as a click on its tab does. */
    OSCSettingsTabContent& openOSCTab()
    {
        // Selecting by the tab's id does what a click on the tab does; oscTab() is checked before
        // the reference is returned.
        panels().getPanel (PanelLocation::Bottom)->selectTab ("oscSettings");
        EXPECT_NE (oscTab(), nullptr);
        return *oscTab();
    }

    void typeInto (juce::TextEditor& editor, const juce::String& text)
    {
        // The text is set silently and the Return handler is called directly, so the value is
        // committed only the way a typed entry and Return commit it.
        editor.setText (text, juce::dontSendNotification);
        oscTab()->textEditorReturnKeyPressed (editor);
    }
};

TEST (OSCTabHooks, APortTypedWhileDisabledIsOnlyStored)
{
    Started w;
    w.openOSCTab();
    const auto first = freePort();
    auto second = freePort();

    // Two different ports are needed so the listener's move to the second one can be seen.
    while (second == first)
        second = freePort();

    w.typeInto (w.oscTab()->getListenPortEditor(), juce::String (first));
    // While OSC is disabled the port still reaches the config and the saved session, but nothing
    // listens.
    EXPECT_EQ (w.config().setup.osc.listenPort, first);
    EXPECT_EQ (w.saved()->getIntAttribute ("oscListenPort"), first);
    EXPECT_FALSE (w.osc().isListening());

    // Enabling listens on the stored port and the tab says so.
    w.oscTab()->getEnableToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (w.config().setup.osc.enabled);
    EXPECT_TRUE (w.osc().isListening());
    EXPECT_EQ (w.osc().getListeningPort(), first);
    EXPECT_TRUE (w.oscTab()->getStatusValueLabel().getText().contains ("Listening on port " + juce::String (first)));

    // While enabled, a new port moves the listener.
    w.typeInto (w.oscTab()->getListenPortEditor(), juce::String (second));
    EXPECT_EQ (w.osc().getListeningPort(), second);

    w.oscTab()->getEnableToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (w.osc().isListening());
    EXPECT_FALSE (w.config().setup.osc.enabled);
}

TEST (OSCTabHooks, ATypedFeedbackTargetIsStoredAndGetsTheFeedback)
{
    Started w;
    w.openOSCTab();
    juce::DatagramSocket remote;
    // Port 0 lets the system pick a free port, which is then typed in as the feedback port.
    ASSERT_TRUE (remote.bindToPort (0, "127.0.0.1"));

    w.typeInto (w.oscTab()->getFeedbackIPEditor(), "127.0.0.1");
    w.typeInto (w.oscTab()->getFeedbackPortEditor(), juce::String (remote.getBoundPort()));
    EXPECT_EQ (w.config().setup.osc.feedbackIP, "127.0.0.1");
    EXPECT_EQ (w.config().setup.osc.feedbackPort, remote.getBoundPort());
    EXPECT_EQ (w.saved()->getIntAttribute ("oscFeedbackPort"), remote.getBoundPort());
    EXPECT_TRUE (w.osc().isFeedbackConnected()); // feedback goes out even while OSC listening is off

    // Selecting channel index 2 sends its one-based number 3 to the feedback target.
    w.channels().click (2);
    // waitUntilReady returns 1 once the socket can be read, here within 2000 ms.
    ASSERT_EQ (remote.waitUntilReady (true, 2000), 1);
    char datagram[256] {};
    const auto size = remote.read (datagram, (int) sizeof (datagram), false);
    ASSERT_GT (size, 0);
    // An OSC address is null-terminated and padded, so the string built from the buffer stops at
    // the end of the address.
    EXPECT_EQ (juce::String (datagram), "/status/selected-channel");
    // The argument: channel 3 as a big-endian 32-bit int, last in the datagram.
    EXPECT_EQ (datagram[size - 1], 3);
}

TEST (OSCTabHooks, TheCopyButtonSaysCopiedForTwoSeconds)
{
    Started w;
    auto& tab = w.openOSCTab();
    // Fixes the address the copied text uses, so the clipboard content can be compared exactly.
    tab.setLocalAddress ("192.0.2.7");

    tab.getCopyButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&tab]
                            { return tab.getCopyButton().getButtonText() == "Copied!"; }));
    // The copied text is the address, a colon and the configured listen port.
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "192.0.2.7:" + juce::String (w.config().setup.osc.listenPort));

    // Still "Copied!" after 1.8 s and changed back afterwards, which brackets the two-second span
    // in the test's name.
    ASSERT_TRUE (pumpTimerSpan (1800));
    EXPECT_EQ (tab.getCopyButton().getButtonText(), "Copied!");
    ASSERT_TRUE (pumpUntil ([&tab]
                            { return tab.getCopyButton().getButtonText() != "Copied!"; }));
    EXPECT_EQ (tab.getCopyButton().getButtonText(), "Copy to Clipboard");
}

TEST (ErrorAlert, AnErrorShowsTheAlertAndAWarningOnlyLogs)
{
    Started w;
    LogCapture log;

    // A warning goes only to the log, prefixed "Error:", and opens no alert window.
    ErrorHandler::getInstance().reportError ("Tested warning", ErrorHandler::Severity::Warning, ErrorHandler::Source::Audio);
    pumpMessages (100);
    EXPECT_TRUE (log.contains ("Error: Tested warning"));
    EXPECT_EQ (windowNamed ("Audio Corvane Error"), nullptr);

    ErrorHandler::getInstance().reportError ("Tested error", ErrorHandler::Severity::Error, ErrorHandler::Source::Device);
    pumpMessages (100);
    // An error is logged with its source and severity tags and opens the alert window.
    EXPECT_TRUE (log.contains ("[Device] [ERROR] Tested error"));
    auto* alert = windowNamed ("Audio Corvane Error");
    ASSERT_NE (alert, nullptr);
    // Closing the alert and pumping keeps it from staying modal over later tests.
    alert->exitModalState (0);
    pumpMessages (50);
}

TEST (LoadedFile, ItsGainAndPairReachTheFaderAndTheRouter)
{
    // Two inputs and six outputs give three output pairs, so pair index 2 is the last one.
    Started w ({ { "Eight", { "In 1", "In 2" }, { "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6" } } });
    ASSERT_EQ (w.selectors().pair.getNumItems(), 3);

    juce::TemporaryFile file (".corvane");
    ConfigFile setup;
    // A gain of 0.5 is 20·log10(0.5) ≈ -6.02 dB on the fader.
    setup.setup.outputGain = 0.5f;
    setup.setup.outputPair = 2;
    ASSERT_TRUE (setup.saveToFile (file.getFile()));

    // Loading the file goes through the main component, as opening a file in the app does.
    w->openConfigurationFile (file.getFile());
    pumpMessages (100);

    EXPECT_EQ (w.router().getGain(), 0.5f);
    EXPECT_NEAR (w.outputMeter()->getGainDb(), -6.02f, 0.01f);
    EXPECT_EQ (w.router().getSelectedOutputPair(), 2);
    EXPECT_EQ (w.selectors().pair.getSelectedItemIndex(), 2);
    // The loaded pair is also written to the saved session, not only to the router.
    EXPECT_EQ (w.saved()->getIntAttribute ("selectedOutputPair"), 2);
}

/** Everything the debug logs in the logs folder hold. */
juce::String debugLogs()
{
    juce::String text;

    // Only debug*.log files directly in the logs folder are read, not subfolders.
    for (const auto& file : LogsFolder::get().findChildFiles (juce::File::findFiles, false, "debug*.log"))
        text << file.loadFileAsString();

    return text;
}

TEST (NoDevice, TheCentreSaysSoAndNoPairReachesTheRouter)
{
    // Clearing the logs folder first means the checks below read only this window's logs.
    LogsFolder::get().deleteRecursively();
    Started w;
    const auto log = debugLogs();

    EXPECT_EQ (w.selectors().pair.getNumItems(), 0);
    EXPECT_TRUE (w.noDeviceNotice().isVisible());
    EXPECT_EQ (w.noDeviceNotice().getBounds(), w.panels().getCentreArea());
    // With no device there are zero pairs, yet the pair hook runs and logs neither an invalid pair
    // nor any warning or error.
    EXPECT_TRUE (log.contains ("OUTPUT CHANNEL PAIR CHANGED")) << "the pair hook ran";
    EXPECT_FALSE (log.contains ("Invalid output pair"));
    EXPECT_FALSE (log.contains ("[WARNING]"));
    EXPECT_FALSE (log.contains ("[ERROR]"));

    w.session().save();
    // With no pairs the session stores pair 0.
    EXPECT_TRUE (AppConfig::getDefaultConfigFile().loadFileAsString().contains ("selectedOutputPair=\"0\""));
    AppConfig::getDefaultConfigFile().deleteFile();
}

TEST (NoDevice, AnOpenDeviceHidesTheNotice)
{
    Started w ({ { "Eight", { "In 1", "In 2" }, { "Out 1", "Out 2" } } });
    EXPECT_FALSE (w.noDeviceNotice().isVisible());
}

TEST (NoDevice, TheNoticeShowsOnlyWhileNeitherSideIsOpen)
{
    Started w ({ { "Eight", { "In 1", "In 2" }, { "Out 1", "Out 2" } } });

    struct Step
    {
        const char* input;
        const char* output;
        bool inputOpen, outputOpen;
    };

    // Each step chooses the input first, then the output, as the Audio I/O tab does.
    for (const auto& step : { Step { "(No Device)", "(No Device)", false, false },
                              Step { "(No Device)", "Eight", false, true },
                              Step { "Eight", "Eight", true, true },
                              Step { "Eight", "(No Device)", true, false },
                              Step { "(No Device)", "(No Device)", false, false },
                              Step { "Eight", "(No Device)", true, false },
                              Step { "(No Device)", "Eight", false, true } })
    {
        SCOPED_TRACE (juce::String (step.input) + " / " + step.output);
        w.selectors().input.setText (step.input, juce::sendNotificationSync);
        w.selectors().output.setText (step.output, juce::sendNotificationSync);
        pumpMessages (50);

        // A side counts as open only if a device exists, is open and has at least one active
        // channel on that side; the notice shows only when neither side is open.
        auto* device = w.fakeDevices->getCurrentAudioDevice();
        const auto open = device != nullptr && device->isOpen();
        ASSERT_EQ (open && ! device->getActiveInputChannels().isZero(), step.inputOpen);
        ASSERT_EQ (open && ! device->getActiveOutputChannels().isZero(), step.outputOpen);
        EXPECT_EQ (w.noDeviceNotice().isVisible(), ! step.inputOpen && ! step.outputOpen);
    }
}
} // namespace
