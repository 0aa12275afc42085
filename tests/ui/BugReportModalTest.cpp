/*
 * Drives the bug report overlay against the logs folder it reads: each test empties that folder,
 * plants log files with chosen ages, has the modal write a report and reads it back with CRLF
 * turned into \n before comparing sections. The report tests check section order, line ends, how
 * much of the newest debug log is copied and which crash logs are embedded. The overlay tests
 * check texts, layout, closing, the copy button's timed label and what each button hands the
 * desktop opener, with and without a report form. Clicks and timers are asynchronous, so the tests
 * pump the message loop before checking.
 */
#include "ui/BugReportModal.h"
#include "diagnostics/CrashHandler.h"
#include "support/CaseName.h"
#include "support/ComponentProbe.h"
#include "support/FakeOpener.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** A clean logs folder with the files a test puts there. */
struct LogsFolderFixture
{
    // The report picks logs by modification time, so files left by an earlier test would change
    // which ones it shows.
    LogsFolderFixture()
    {
        // Deleting first and then recreating leaves the folder present but empty.
        folder.deleteRecursively();
        folder.createDirectory();
    }

    // hoursAgo backdates the file, and that age orders the logs: crash_1 at three hours sorts
    // behind crash_3 at one hour.
    juce::File add (const juce::String& name, const juce::String& text, int hoursAgo = 0)
    {
        const auto file = folder.getChildFile (name);
        // Written without a byte order mark and with \n line ends, so any CRLF in the report comes
        // from the report writer.
        file.replaceWithText (text, false, false, "\n");
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (hoursAgo));
        return file;
    }

    static juce::String numberedLines (int count)
    {
        juce::String text;
        for (int i = 1; i <= count; ++i)
            text << "line " << i << "\n";
        return text;
    }

    // A new snapshot is written before every read, so one modal can report twice as the folder
    // changes.
    juce::String reportText (BugReportModal& modal)
    {
        modal.createBugReportSnapshot();
        return modal.getBugReportFile().loadFileAsString();
    }

    // The same folder the modal reads logs from and writes its report into.
    juce::File folder = BugReportModal::getLogsDirectory();
};

// Returns the text between the first from and the first to after it, both markers excluded; empty
// if from is missing.
juce::String section (const juce::String& report, const juce::String& from, const juce::String& to)
{
    return report.fromFirstOccurrenceOf (from, false, false).upToFirstOccurrenceOf (to, false, false);
}

TEST (BugReport, IsWrittenWithCrlfLineEndsAndItsSectionsInOrder)
{
    LogsFolderFixture logs;
    BugReportModal modal;
    // getAppState supplies the Current App State section as it is, so its two lines can be matched
    // exactly.
    modal.getAppState = []
    { return juce::String ("Audio Device: Not initialized\nSelected Input Channel: -1\n"); };

    const auto report = logs.reportText (modal);

    EXPECT_TRUE (modal.getBugReportFile().getFileName().startsWith ("bugreport_"));
    EXPECT_TRUE (report.startsWith ("=== AUDIO CORVANE BUG REPORT ===\r\n\r\nReport created: "));
    // Removing every CRLF pair leaves no \n at all only if every line break was written as CRLF.
    EXPECT_FALSE (report.replace ("\r\n", "").contains ("\n"));
    // Normalised copy for the order and content checks below, which are written with \n.
    const auto unix = report.replace ("\r\n", "\n");
    EXPECT_LT (unix.indexOf ("OS: "), unix.indexOf ("CPU: "));
    EXPECT_LT (unix.indexOf ("CPU: "), unix.indexOf ("Memory: "));
    // With no debug log the report says so, and with no crash logs nothing stands between that
    // section and END.
    EXPECT_TRUE (unix.contains (" MB\n\n=== Current App State ===\nAudio Device: Not initialized\nSelected Input Channel: -1\n\n=== Recent Debug Log ===\n(no debug log found)\n\n=== END BUG REPORT ===\n"));
}

TEST (BugReport, ATenLineDebugLogIsCopiedWholeAndALongOneByItsLastFiftyPieces)
{
    LogsFolderFixture logs;
    BugReportModal modal;

    // The five-hour-old file must lose to the newer one: only the newest debug log is copied.
    logs.add ("debug_old.log", "old\n", 5);
    logs.add ("debug_new.log", LogsFolderFixture::numberedLines (10));
    auto unix = logs.reportText (modal).replace ("\r\n", "\n");
    // Ten lines come back whole; the report adds a line end and a blank line after the copied log,
    // hence the trailing "\n\n".
    EXPECT_EQ (section (unix, "=== Recent Debug Log ===\n", "=== END"), LogsFolderFixture::numberedLines (10) + "\n\n");

    // A newer, 500-line log now takes the place of the ten-line one.
    logs.add ("debug_newer.log", LogsFolderFixture::numberedLines (500));
    unix = logs.reportText (modal).replace ("\r\n", "\n");
    const auto tail = section (unix, "=== Recent Debug Log ===\n", "=== END");
    EXPECT_TRUE (tail.startsWith ("line 452\n"));
    EXPECT_TRUE (tail.endsWith ("line 500\n\n\n"));
}

TEST (BugReport, TheTwoNewestCrashLogsAreEmbeddedAndTheSummaryListsThree)
{
    LogsFolderFixture logs;
    // Ages of 3, 2 and 1 hours make crash_3 the newest and crash_1 the oldest.
    logs.add ("crash_1.log", "first crash", 3);
    logs.add ("crash_2.log", "second crash", 2);
    logs.add ("crash_3.log", "third crash", 1);
    logs.add ("debug_1.log", "x\n");
    BugReportModal modal;

    const auto unix = logs.reportText (modal).replace ("\r\n", "\n");
    // The two newest are embedded newest first, each under a --- name --- header, and this section
    // is the last before END.
    EXPECT_TRUE (unix.contains ("=== Recent Crash Logs ===\n--- crash_3.log ---\nthird crash\n--- crash_2.log ---\nsecond crash\n=== END BUG REPORT ===\n"));
    // The oldest crash log falls outside the two that are embedded.
    EXPECT_FALSE (unix.contains ("first crash"));

    const auto summary = modal.getDiagnosticInfo();
    EXPECT_TRUE (summary.startsWith ("Audio Corvane Diagnostic Info\n==============================\n\n"));
    // The summary gives the folder path first, then lists the debug log before any crash log.
    EXPECT_TRUE (summary.contains ("Log Files Location:\n" + logs.folder.getFullPathName() + "\n\nRecent Log Files:\n  - debug_1.log\n"));
    // All three crash logs are listed newest first, each marked (CRASH), and the list ends the
    // summary.
    EXPECT_TRUE (summary.endsWith ("  - crash_3.log (CRASH)\n  - crash_2.log (CRASH)\n  - crash_1.log (CRASH)\n"));
}

TEST (BugReport, TheModesSetTheirTextsAndHeights)
{
    LogsFolderFixture logs;
    BugReportModal modal;
    modal.setReportFormUrl ("https://forms.example/audio-corvane");
    modal.setBounds (0, 0, 800, 600);

    // With a form address set, normal mode shows the form button and names the report by its file
    // name only.
    modal.setPostCrashMode (false, {});
    EXPECT_TRUE (modal.getReportFormButton().isVisible());
    EXPECT_EQ (modal.getTitleLabel().getText(), "Report a Bug");
    EXPECT_EQ (modal.getFileLabel().getText(), modal.getBugReportFile().getFileName());
    EXPECT_EQ (modal.getReportFormButton().getButtonText(), "Continue to Report Form");
    EXPECT_EQ (modal.getCancelButton().getButtonText(), "Cancel");
    modal.resized();
    // The 500 by 380 panel is centred in 800 by 600: (800 - 500) / 2 = 150 and (600 - 380) / 2 =
    // 110.
    EXPECT_EQ (modal.getContentBounds(), juce::Rectangle<int> (150, 110, 500, 380));

    // Crash mode changes the title, its amber colour and the button texts, and makes the panel
    // taller.
    modal.setPostCrashMode (true, "/somewhere/crash_x.log");
    EXPECT_EQ (modal.getTitleLabel().getText(), "Crash Detected");
    EXPECT_EQ (modal.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xFFF59E0Bu));
    EXPECT_EQ (modal.getMessageLabel().getText(), "Audio Corvane crashed during your last session.\nA bug report has been created. Please attach it when reporting.");
    EXPECT_EQ (modal.getReportFormButton().getButtonText(), "Report Crash");
    EXPECT_EQ (modal.getCancelButton().getButtonText(), "Dismiss");
    modal.resized();
    // The taller panel, centred: (600 - 420) / 2 = 90.
    EXPECT_EQ (modal.getContentBounds(), juce::Rectangle<int> (150, 90, 500, 420));
    // The buttons' 130 pixels do not fit the 120 they are given: Cancel sits in the last 20.
    EXPECT_EQ (modal.getCancelButton().getBounds(), juce::Rectangle<int> (340, 460, 120, 30));
    // Both action buttons share one row, each 215 wide with a 10-pixel gap: 180 + 215 + 10 = 405.
    EXPECT_EQ (modal.getOpenReportButton().getBounds(), juce::Rectangle<int> (180, 365, 215, 40));
    EXPECT_EQ (modal.getCopyInfoButton().getBounds(), juce::Rectangle<int> (405, 365, 215, 40));
}

TEST (BugReport, OnlyTheButtonsCloseTheOverlay)
{
    LogsFolderFixture logs;
    BugReportModal modal;
    modal.setBounds (0, 0, 800, 600);
    int closes = 0;
    modal.onClose = [&]
    { ++closes; };

    // One press on the backdrop and one inside the panel area; neither may call onClose.
    modal.mouseDown (ComponentProbe::mouseAt (modal, 5, 5));
    modal.mouseDown (ComponentProbe::mouseAt (modal, 400, 130));
    EXPECT_EQ (closes, 0);

    modal.getCancelButton().triggerClick();
    // The button's click arrives through the message loop, so the close is counted only after
    // pumping.
    pumpMessages (50);
    EXPECT_EQ (closes, 1);
}

TEST (BugReport, CopyingSaysCopiedAndTheTextComesBackAfterOneAndAHalfSeconds)
{
    LogsFolderFixture logs;
    BugReportModal modal;
    modal.setReportFormUrl ("https://forms.example/audio-corvane");
    modal.setPostCrashMode (false, {});
    modal.setBounds (0, 0, 800, 600);
    // Put on the desktop and shown, since hiding it later is what stops the label from coming
    // back.
    modal.addToDesktop (0);
    modal.setVisible (true);

    modal.getCopyInfoButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&modal]
                            { return modal.getCopyInfoButton().getButtonText() == "Copied!"; }));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), modal.getDiagnosticInfo());
    // Still "Copied!" after 1.3 s, short of the 1.5 s restore.
    ASSERT_TRUE (pumpTimerSpan (1300));
    EXPECT_EQ (modal.getCopyInfoButton().getButtonText(), "Copied!");
    // Past 1.5 s the label returns to its usual text.
    ASSERT_TRUE (pumpUntil ([&modal]
                            { return modal.getCopyInfoButton().getButtonText() != "Copied!"; }));
    EXPECT_EQ (modal.getCopyInfoButton().getButtonText(), "Copy Diagnostic Info");

    // Closed in between: the text stays as it was.
    modal.getCopyInfoButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&modal]
                            { return modal.getCopyInfoButton().getButtonText() == "Copied!"; }));
    // Hidden before 1.5 s have passed, the overlay keeps "Copied!" through 1.7 s of timer time.
    modal.setVisible (false);
    ASSERT_TRUE (pumpTimerSpan (1700));
    EXPECT_EQ (modal.getCopyInfoButton().getButtonText(), "Copied!");
    // The next showing starts afresh.
    modal.setPostCrashMode (false, {});
    EXPECT_EQ (modal.getCopyInfoButton().getButtonText(), "Copy Diagnostic Info");
}

// One row of the opener table: the mode to show, whether the report file and logs folder are left
// in place, and what the click must open.
struct OpenCase
{
    const char* name;
    bool afterCrash;
    bool reportWritten;
    /** "form", "report" (its folder), "crash log" (its folder) or "logs folder". */
    const char* opens;

    friend void PrintTo (const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class TheOverlayOpens : public ::testing::TestWithParam<OpenCase>
{
};

// Each button hands the desktop's opener one argument: the form's address as it is,
// or the folder of what it reveals.
TEST_P (TheOverlayOpens, WhatItsButtonNames)
{
    const auto& c = GetParam();
    LogsFolderFixture logs;
    const FakeOpener opener;
    // A space, ?, & and $(...) in the address show that it reaches the opener unchanged, with no
    // escaping or expansion.
    const juce::String form ("https://forms.example/report?app=audio corvane&from=$(id)");
    // Gives the crash log a folder apart from the logs folder, so the two targets can be told
    // apart.
    juce::TemporaryFile crashFolder;
    crashFolder.getFile().createDirectory();
    const auto crashLog = crashFolder.getFile().getChildFile ("crash_2000-01-01_000000_42.log");
    crashLog.replaceWithText ("a crash");

    BugReportModal modal;
    modal.setReportFormUrl (form);
    modal.setPostCrashMode (c.afterCrash, crashLog.getFullPathName());

    // Removing the report file and the whole logs folder makes the button fall back to another
    // target.
    if (! c.reportWritten)
    {
        modal.getBugReportFile().deleteFile();
        logs.folder.deleteRecursively();
    }

    const juce::String opens (c.opens);
    (opens == "form" ? modal.getReportFormButton() : modal.getOpenReportButton()).triggerClick();
    pumpMessages (50);
    // The click reaches the opener asynchronously, so the test waits for one call to be recorded.
    const auto calls = opener.waitForCalls (1);

    // The report case expects the logs folder too, as the report file is written there.
    const auto expected = opens == "form"        ? form
                          : opens == "crash log" ? crashFolder.getFile().getFullPathName()
                                                 : logs.folder.getFullPathName();
    ASSERT_EQ (calls.size(), 1);
    EXPECT_EQ (calls[0].arguments, juce::StringArray (expected));
    // In the logs-folder case that folder was deleted above, so the button must have created it
    // again.
    EXPECT_TRUE (opens != "logs folder" || logs.folder.isDirectory());
    crashFolder.getFile().deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (
    BugReport,
    TheOverlayOpens,
    ::testing::Values (OpenCase { "TheReportForm", false, true, "form" },
                       OpenCase { "TheReportsFolder", false, true, "report" },
                       OpenCase { "TheCrashLogsFolderWhenTheReportIsGone", true, false, "crash log" },
                       OpenCase { "TheLogsFolderMadeAfreshWhenAllIsGone", false, false, "logs folder" }),
    CaseName {});

struct NoFormCase
{
    const char* name;
    bool afterCrash;
    const char* message;

    friend void PrintTo (const NoFormCase& c, std::ostream* os) { *os << c.name; }
};

class WithoutAReportForm : public ::testing::TestWithParam<NoFormCase>
{
};

TEST_P (WithoutAReportForm, TheOverlayOffersTheFileAndNoDeadLink)
{
    LogsFolderFixture logs;
    BugReportModal modal;
    // An empty address means no form: the form button hides and the texts switch to the file-only
    // wording.
    modal.setReportFormUrl ({});
    modal.setBounds (0, 0, 800, 600);
    modal.setPostCrashMode (GetParam().afterCrash, "/somewhere/crash_x.log");

    // The report is written on showing even without a form, so there is a file to offer.
    ASSERT_TRUE (modal.getBugReportFile().existsAsFile());
    EXPECT_FALSE (modal.getReportFormButton().isVisible());
    EXPECT_EQ (modal.getMessageLabel().getText(), GetParam().message);
    // The full path is shown here, where the form mode shows the file name alone.
    EXPECT_EQ (modal.getFileLabel().getText(), modal.getBugReportFile().getFullPathName());
    EXPECT_EQ (modal.getOpenReportButton().getButtonText(), "Open Report Folder");
    EXPECT_EQ (modal.getCopyInfoButton().getButtonText(), "Copy Report Text");
    // The remaining buttons stay together at the bottom.
    modal.resized();
    // With the form button gone, Cancel sits exactly 10 pixels below the open-report button.
    EXPECT_EQ (modal.getCancelButton().getY() - modal.getOpenReportButton().getBottom(), 10);

    modal.getCopyInfoButton().triggerClick();
    pumpMessages (50);
    // Copying now puts the whole report file on the clipboard; line ends are normalised on both
    // sides before comparing.
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard().replace ("\r\n", "\n"),
               modal.getBugReportFile().loadFileAsString().replace ("\r\n", "\n"));
}

INSTANTIATE_TEST_SUITE_P (
    BugReport,
    WithoutAReportForm,
    ::testing::Values (NoFormCase { "ReportABug", false, "A bug report has been written to the file below.\nNo report form is configured for this build." },
                       NoFormCase { "AfterACrash", true, "Audio Corvane crashed during your last session. A bug report\nis below; no report form is configured for this build." }),
    CaseName {});
} // namespace
