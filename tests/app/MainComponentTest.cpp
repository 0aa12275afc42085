/*
 * Tests the main component as the probe builds it, with no window and no audio device, so the
 * lists hold only "(No Device)" and the content is the top-level component. They check the
 * start-up state and layout, the left-panel toggle, the About overlay, the fader's gain reaching
 * the router, and hooks that keep routing once the Tracks tab is replaced. Others cover the
 * session file: a gain read from it is clamped or replaced, and a save writes only when the record
 * changed. The last group checks that a recent crash log is offered half a second after start. The
 * default session file and the logs folder are shared state, so tests create and delete them
 * around each window.
 */
#include "support/ComponentProbe.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** The whole window's content, built as at start-up; this machine's test run has no
    audio device, so the device lists hold only "(No Device)". */
using Window = MainWindowProbe;

TEST (MainWindow, StartsWithNothingSelectedAndTheDefaultPanels)
{
    Window w;

    // At start the content is 800 by 600.
    EXPECT_EQ (w->getWidth(), 800);
    EXPECT_EQ (w->getHeight(), 600);
    EXPECT_EQ (w.router().getSelectedInputChannel(), -1);
    EXPECT_EQ (w.header().getTrackNavigation().getChannelLabel().getText(), "No Input Selected");
    EXPECT_TRUE (w.panels().isPanelVisible (PanelLocation::Left));
    EXPECT_FALSE (w.panels().isPanelVisible (PanelLocation::Right));
    EXPECT_FALSE (w.panels().isPanelVisible (PanelLocation::Bottom));
    EXPECT_NE (w.tracks(), nullptr);
    EXPECT_NE (w.outputMeter(), nullptr);
    EXPECT_EQ (w.footer().getInputLabel().getText(), "Input: (No Device)");
}

TEST (MainWindow, TheLayoutLeavesTheCentreToTheStrips)
{
    Window w;
    // The header is 48 high at the top and the footer 32 high at the bottom (568 = 600 - 32). The
    // strips sit 10 px inside: y 58 = 48 + 10, height 500 = 568 - 10 - 58, right edge 790 = 800 -
    // 10.
    EXPECT_EQ (w.header().getBounds(), juce::Rectangle<int> (0, 0, 800, 48));
    EXPECT_EQ (w.footer().getBounds(), juce::Rectangle<int> (0, 568, 800, 32));
    EXPECT_EQ (w.stripViewport().getBounds(), juce::Rectangle<int> (260, 58, 530, 500));

    // A click is posted; the loop delivers it as it would in the app.
    pumpMessages (50); // the start-up's own posted changes first
    w.header().getLeftPanelButton().triggerClick();
    pumpMessages (50);
    EXPECT_EQ (w.saved()->getStringAttribute ("leftPanelVisible"), "0");
    EXPECT_FALSE (w.panels().isPanelVisible (PanelLocation::Left));
    EXPECT_FALSE (w.header().getLeftPanelButton().getToggleState());
    // Without the left panel the strips take x 10 to 790, the full width less the two 10 px
    // margins.
    EXPECT_EQ (w.stripViewport().getBounds(), juce::Rectangle<int> (10, 58, 780, 500));
}

TEST (MainWindow, TheLogoOpensAboutOverTheWindowAndAClickClosesIt)
{
    Window w;

    // The logo's hook is called directly, as a click on the logo would.
    w.header().onLogoClicked();
    auto& about = w.about();
    ASSERT_TRUE (about.isVisible());
    EXPECT_EQ (about.getParentComponent(), &*w); // no window around it here: the content is the top level
    // The About content is 400 by 320 centred in 800 by 600: (800 - 400) / 2 = 200 and (600 - 320)
    // / 2 = 140.
    EXPECT_EQ (about.getContentBounds(), juce::Rectangle<int> (200, 140, 400, 320));

    // The point (300, 200) lies inside the content bounds, so even a click on the content closes
    // it and detaches it from the parent.
    about.mouseDown (ComponentProbe::mouseAt (about, 300, 200));
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (about.getParentComponent(), nullptr);
}

TEST (MainWindow, AGainFromTheFaderReachesTheRouter)
{
    Window w;
    auto& meter = *w.outputMeter();
    // A fixed size makes the mouse positions map to known fader values.
    meter.setBounds (0, 0, 136, 216);

    meter.mouseDown (ComponentProbe::mouseAt (meter, 10, 8));
    // Near the top the gain is 3.981, which is +12 dB: 10^(12/20) ≈ 3.981.
    EXPECT_NEAR (w.router().getGain(), 3.981f, 1.0e-3f);
    meter.mouseDrag (ComponentProbe::mouseAt (meter, 10, 900));
    // Dragging far below the fader's bottom gives a gain of exactly 0, silence.
    EXPECT_EQ (w.router().getGain(), 0.0f);
}
} // namespace

namespace
{
TEST (MainWindow, HooksDoNothingOnceTheTracksTabIsGone)
{
    Window w;
    ASSERT_NE (w.tracks(), nullptr);

    // A new left panel replaces the old one, and with it the Tracks tab.
    static TabRegistry emptyRegistry;
    w.panels().registerPanel (PanelLocation::Left,
                              std::make_unique<PanelContainer> (PanelLocation::Left, emptyRegistry, false));
    EXPECT_EQ (w.tracks(), nullptr);

    w.channels().click (2);
    w.channels().clearAllNames();
    // With no Tracks tab the hooks do nothing for it, but the channel click still reaches the
    // router.
    EXPECT_EQ (w.router().getSelectedInputChannel(), 2);
}
} // namespace

#include "platform/LogsFolder.h"

namespace
{
/** Every debug log the main components of this test wrote. */
juce::String debugLogs()
{
    juce::String text;

    for (const auto& log : LogsFolder::get().findChildFiles (juce::File::findFiles, false, "debug*.log"))
        text << log.loadFileAsString();

    return text;
}

/** A main component started on a session file that holds the given gain text. */
struct WindowWithGain
{
    explicit WindowWithGain (const juce::String& gain)
    {
        // The session file holds only outputGain, so every other setting takes its default while
        // the window reads this gain at construction.
        AppConfig::getDefaultConfigFile().replaceWithText ("<AudioCorvaneConfig outputGain=\"" + gain + "\"/>");
        window = std::make_unique<Window>();
    }

    ~WindowWithGain()
    {
        // The window goes first because its shut-down may write the session; the file is deleted
        // after that.
        window.reset();
        AppConfig::getDefaultConfigFile().deleteFile();
    }

    std::unique_ptr<Window> window;
};

TEST (SessionGain, AGainAboveTenIsClampedAndShownAtTheTopOfTheFader)
{
    WindowWithGain w ("12.5");
    EXPECT_EQ (w.window->router().getGain(), 10.0f);
    // 12.5 is clamped to 10, which is +20 dB, but the fader shows 12 dB, its top.
    EXPECT_EQ (w.window->outputMeter()->getGainDb(), 12.0f);
    EXPECT_TRUE (debugLogs().contains ("Output gain out of range: 12.5, clamped to: 10\r\n"));
}

TEST (SessionGain, ZeroIsSilenceAndNotANumberKeepsUnity)
{
    {
        WindowWithGain w ("0");
        EXPECT_EQ (w.window->router().getGain(), 0.0f);
        // A gain of 0 is shown at -60 dB, the fader's bottom.
        EXPECT_EQ (w.window->outputMeter()->getGainDb(), -60.0f);
    }
    {
        WindowWithGain w ("nan");
        // "nan" parses to no number, so unity is kept and the fallback is logged.
        EXPECT_EQ (w.window->router().getGain(), 1.0f);
        EXPECT_TRUE (debugLogs().contains ("Output gain is not a number - using 1.0"));
    }
}

TEST (SessionSave, AQuitWritesOnlyWhatDiffersFromTheFile)
{
    Window w;
    const auto file = AppConfig::getDefaultConfigFile();
    // With no file the first save must write one.
    file.deleteFile();

    EXPECT_TRUE (w.session().save());
    ASSERT_TRUE (file.existsAsFile());
    // The replaced text marks the file, so any rewrite would be seen.
    file.replaceWithText ("left alone");

    // The same record again: the file is not touched.
    EXPECT_TRUE (w.session().save());
    EXPECT_EQ (file.loadFileAsString(), "left alone");

    // A changed gain differs from the file, so this save rewrites it.
    w.router().setGain (0.5f);
    EXPECT_TRUE (w.session().save());
    EXPECT_EQ (juce::parseXML (file)->getDoubleAttribute ("outputGain"), 0.5);
    file.deleteFile();
}
} // namespace

#include "diagnostics/CrashHandler.h"
#include "support/MessagePump.h"

namespace
{
juce::File crashLogAged (const juce::String& name, int hours)
{
    const auto folder = CrashHandler::getCrashLogDirectory();
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.replaceWithText ("=== AUDIO CORVANE CRASH LOG ===\n");
    // The modification time is set back by the given hours; the crash handler judges the log's age
    // by it.
    file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (hours));
    return file;
}

TEST (PreviousCrash, ALogOf23HoursIsOfferedAfterHalfASecondAndDeletedAtAShutDown)
{
    // Clearing the crash folder leaves only the two logs written here.
    CrashHandler::getCrashLogDirectory().deleteRecursively();
    const auto older = crashLogAged ("crash_older.log", 23);
    const auto newest = crashLogAged ("crash_newest.log", 2);
    {
        Window w;
        EXPECT_FALSE (w.bugReport().isVisible());
        // 700 ms is more than the half second before the offer.
        pumpMessages (700);

        auto& report = w.bugReport();
        ASSERT_TRUE (report.isVisible());
        EXPECT_TRUE (report.isPostCrashMode());
        EXPECT_EQ (report.getTitleLabel().getText(), "Crash Detected");
        // With no device open the report says the audio device is not initialised.
        EXPECT_TRUE (report.getBugReportFile().loadFileAsString().contains ("Audio Device: Not initialized"));
        EXPECT_TRUE (debugLogs().contains ("Previous crash detected: crash_newest.log"));
    }

    EXPECT_FALSE (newest.exists()); // the offered one is deleted at the clean shut-down
    EXPECT_TRUE (older.exists()); // only the newest is considered
}

TEST (PreviousCrash, ALogOf25HoursIsNotOffered)
{
    CrashHandler::getCrashLogDirectory().deleteRecursively();
    // Aged 25 hours, past the cut-off that the 23-hour log in the test above falls within.
    const auto old = crashLogAged ("crash_old.log", 25);
    {
        Window w;
        pumpMessages (700);
        EXPECT_FALSE (w.bugReport().isVisible());
    }

    EXPECT_TRUE (old.exists());
    EXPECT_FALSE (debugLogs().contains ("Previous crash detected"));
}
} // namespace
