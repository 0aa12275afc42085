/*
 * Shows the bug-report dialog. Setting normal or post-crash mode writes a timestamped report file
 * into the logs folder, then fills the labels and button texts to match. The report combines
 * system facts, an optional app-state text from the getAppState callback, the last lines of the
 * newest debug log and up to two crash logs. The buttons reveal the report, copy a shorter
 * diagnostic summary to the clipboard, open the report form in the browser, or just close; the
 * last two call onClose when it is set. resizeContent stacks the labels from the top and the
 * buttons at the bottom.
 */
#include "diagnostics/BugReportModal.h"

#include "diagnostics/CrashHandler.h"
#include "diagnostics/LogsFolder.h"
#include "ui/ColorScheme.h"
#include "ui/Typography.h"

namespace
{
const char* const normalMessage = "A bug report has been created with diagnostic info.\nPlease attach this file when submitting your report.";
const char* const crashMessage = "Audio Corvane crashed during your last session.\nA bug report has been created. Please attach it when reporting.";

// Yields an empty string when no JUCEApplicationBase instance exists, so the text simply has no
// version line.
juce::String applicationVersionLine()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return "Version: " + app->getApplicationVersion() + "\n";

    return {};
}

// Sorts by modification time, newest first; the array is taken by value, so the caller's array is
// not reordered.
juce::Array<juce::File> newestFirst (juce::Array<juce::File> files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getLastModificationTime() > b.getLastModificationTime(); });
    return files;
}
} // namespace

BugReportModal::BugReportModal()
{
    using namespace ColorScheme;
    using Style = Typography::Style;
    using Weight = Typography::Weight;

    setClosesOnClick (false);

    addLabel (titleLabel, "Report a Bug", Typography::getFont (Style::Display, Weight::Bold).withHeight (28.0f), Primary);
    addLabel (messageLabel, normalMessage, Typography::getFont (Style::Body, Weight::Regular), TextPrimary);
    addLabel (fileLabel, {}, Typography::getFont (Style::Caption, Weight::Regular), TextSecondary);

    // Each button gets the same text colour for its off and on states, so only the background
    // tells the buttons apart.
    const auto setUpButton = [this] (juce::TextButton& button, juce::Colour background, juce::Colour text)
    {
        addAndMakeVisible (button);
        button.setColour (juce::TextButton::buttonColourId, background);
        button.setColour (juce::TextButton::textColourOffId, text);
        button.setColour (juce::TextButton::textColourOnId, text);
    };

    setUpButton (openReportButton, BackgroundLight, TextPrimary);
    setUpButton (copyInfoButton, BackgroundLight, TextPrimary);
    setUpButton (reportFormButton, Primary, BackgroundDarkest);
    setUpButton (cancelButton, BackgroundMedium, TextSecondary);

    openReportButton.onClick = [this]
    { revealReport(); };
    copyInfoButton.onClick = [this]
    { copyDiagnosticInfo(); };
    // The form opens before onClose runs; with onClose unset, both this button and cancel do
    // nothing more.
    reportFormButton.onClick = [this]
    {
        getReportFormUrl().launchInDefaultBrowser();

        if (onClose)
            onClose();
    };
    cancelButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
}

juce::File BugReportModal::getLogsDirectory()
{
    return LogsFolder::get();
}

juce::URL BugReportModal::getReportFormUrl()
{
    return juce::URL (CORVANE_BUG_REPORT_URL);
}

void BugReportModal::setTextIfDifferent (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

//==============================================================================
void BugReportModal::setPostCrashMode (bool postCrash, const juce::String& crashLogPathToUse)
{
    // Each call writes a new report before the labels are set, because the file label shows that
    // report's name; a second call within the same second overwrites the same file.
    postCrashMode = postCrash;
    crashLogPath = crashLogPathToUse;
    createBugReportSnapshot();

    const auto reportExists = bugReportFile.existsAsFile();

    if (! postCrash)
    {
        titleLabel.setText ("Report a Bug", juce::dontSendNotification);
        titleLabel.setColour (juce::Label::textColourId, ColorScheme::Primary);
        messageLabel.setText (normalMessage, juce::dontSendNotification);
        // When the report could not be written, the label shows the logs folder path instead,
        // which is also where revealReport then leads.
        fileLabel.setText (reportExists ? bugReportFile.getFileName() : getLogsDirectory().getFullPathName(), juce::dontSendNotification);
        setTextIfDifferent (reportFormButton, "Continue to Report Form");
        setTextIfDifferent (cancelButton, "Cancel");
    }
    else
    {
        titleLabel.setText ("Crash Detected", juce::dontSendNotification);
        titleLabel.setColour (juce::Label::textColourId, ColorScheme::Warning);
        messageLabel.setText (crashMessage, juce::dontSendNotification);

        // With neither a report nor a crash log path, the file label keeps whatever text it had
        // before.
        if (reportExists)
            fileLabel.setText (bugReportFile.getFileName(), juce::dontSendNotification);
        else if (crashLogPath.isNotEmpty())
            fileLabel.setText (juce::File (crashLogPath).getFileName(), juce::dontSendNotification);

        setTextIfDifferent (reportFormButton, "Report Crash");
        setTextIfDifferent (cancelButton, "Dismiss");
    }

    // The new texts are laid out again only when the modal is already attached to a parent.
    if (getParentComponent() != nullptr)
        resized();
}

void BugReportModal::createBugReportSnapshot()
{
    const auto folder = getLogsDirectory();

    // The folder is created first, so the report can be written even when it does not yet exist.
    if (! folder.isDirectory())
        folder.createDirectory();

    const auto now = juce::Time::getCurrentTime();
    const auto file = folder.getChildFile ("bugreport_" + now.formatted ("%Y-%m-%d_%H%M%S") + ".log");

    juce::String text;
    text << "=== AUDIO CORVANE BUG REPORT ===\n\n";
    text << "Report created: " << now.formatted ("%Y-%m-%d %H:%M:%S") << "\n\n";
    text << applicationVersionLine();
    text << "OS: " << juce::SystemStats::getOperatingSystemName() << "\n";
    text << "CPU: " << juce::SystemStats::getCpuModel() << "\n";
    text << "Memory: " << juce::SystemStats::getMemorySizeInMegabytes() << " MB\n";
    text << "\n";

    // The app-state section appears only when the getAppState callback is set; its text is
    // inserted as returned.
    if (getAppState)
        text << "=== Current App State ===\n"
             << getAppState() << "\n";

    text << "=== Recent Debug Log ===\n";
    const auto debugLogs = newestFirst (folder.findChildFiles (juce::File::findFiles, false, "debug*.log"));

    if (debugLogs.isEmpty())
    {
        text << "(no debug log found)\n";
    }
    else
    {
        // Every line feed ends a piece, so a final line feed leaves an empty last piece.
        juce::StringArray pieces;
        auto rest = debugLogs.getFirst().loadFileAsString();

        // Splits on line feeds only, so a carriage return before each feed stays in its piece.
        // Example: "a\nb\n" gives the pieces "a", "b" and "".
        for (auto end = rest.indexOfChar ('\n'); end >= 0; end = rest.indexOfChar ('\n'))
        {
            pieces.add (rest.substring (0, end));
            rest = rest.substring (end + 1);
        }

        pieces.add (rest);

        // Keeps the last 50 pieces; when the log ends with a line feed, the empty final piece is
        // one of them, so 49 log lines are copied and then a blank line.
        for (int i = juce::jmax (0, pieces.size() - 50); i < pieces.size(); ++i)
            text << pieces[i] << "\n";
    }

    text << "\n";

    const auto crashLogs = CrashHandler::getPreviousCrashLogs();

    if (! crashLogs.isEmpty())
    {
        text << "=== Recent Crash Logs ===\n";

        // getPreviousCrashLogs returns the newest first, so these are the two most recent crash
        // logs, each copied whole.
        for (int i = 0; i < juce::jmin (2, crashLogs.size()); ++i)
            text << "--- " << crashLogs[i].getFileName() << " ---\n"
                 << crashLogs[i].loadFileAsString() << "\n";
    }

    text << "=== END BUG REPORT ===\n";

    // Lines are written with CRLF endings; on failure bugReportFile becomes a file that does not
    // exist, which setPostCrashMode and revealReport test with existsAsFile.
    bugReportFile = file.replaceWithText (text, false, false, "\r\n") ? file : juce::File();
}

juce::String BugReportModal::getDiagnosticInfo() const
{
    juce::String info;
    info << "Audio Corvane Diagnostic Info\n"
         << "==============================\n\n";
    info << applicationVersionLine();
    info << "OS: " << juce::SystemStats::getOperatingSystemName() << "\n";
    info << "CPU: " << juce::SystemStats::getCpuModel() << "\n";
    info << "\n"
         << "Log Files Location:\n"
         << getLogsDirectory().getFullPathName() << "\n\n";

    const auto folder = getLogsDirectory();

    // Without a logs folder the summary only names its location, with no file list.
    if (folder.isDirectory())
    {
        info << "Recent Log Files:\n";
        const auto debugLogs = newestFirst (folder.findChildFiles (juce::File::findFiles, false, "debug*.log"));

        // At most three debug logs and three crash logs are listed, each group newest first, the
        // crash logs marked "(CRASH)".
        for (int i = 0; i < juce::jmin (3, debugLogs.size()); ++i)
            info << "  - " << debugLogs[i].getFileName() << "\n";

        const auto crashLogs = CrashHandler::getPreviousCrashLogs();

        for (int i = 0; i < juce::jmin (3, crashLogs.size()); ++i)
            info << "  - " << crashLogs[i].getFileName() << " (CRASH)\n";
    }

    return info;
}

void BugReportModal::copyDiagnosticInfo()
{
    juce::SystemClipboard::copyTextToClipboard (getDiagnosticInfo());
    copyInfoButton.setButtonText ("Copied!");

    juce::Timer::callAfterDelay (1500, [safeThis = juce::Component::SafePointer<BugReportModal> (this)]
                                 {
                                     // The SafePointer turns null if the modal is deleted during
                                     // the 1.5-second delay, and the text is restored only while
                                     // the button is still showing.
                                     if (safeThis != nullptr && safeThis->copyInfoButton.isShowing())
                                         safeThis->copyInfoButton.setButtonText ("Copy Diagnostic Info"); });
}

void BugReportModal::revealReport()
{
    // Falls back in order: the written report, then the crash log in post-crash mode, then the
    // logs folder, created first if missing so that there is something to reveal.
    if (bugReportFile.existsAsFile())
        return bugReportFile.revealToUser();

    if (postCrashMode && crashLogPath.isNotEmpty())
        return juce::File (crashLogPath).revealToUser();

    const auto folder = getLogsDirectory();

    if (! folder.isDirectory())
        folder.createDirectory();

    folder.revealToUser();
}

//==============================================================================
void BugReportModal::resizeContent (juce::Rectangle<int> content)
{
    // Content is inset 30 on each side and 25 at top and bottom; the width and the remaining
    // height are clamped at zero.
    const auto x = content.getX() + 30;
    const auto W = juce::jmax (0, content.getWidth() - 60);
    auto y = content.getY() + 25;
    auto left = juce::jmax (0, content.getHeight() - 50);

    // take hands out up to `wanted` pixels from the top of what is left and moves down; once space
    // runs out it returns zero height, so later components collapse rather than overlap.
    const auto take = [&] (int wanted)
    {
        const auto taken = juce::jmin (wanted, left);
        const auto top = y;
        y += taken;
        left -= taken;
        return std::pair { top, taken };
    };

    const auto place = [&] (juce::Component& c, int height)
    {
        const auto [top, taken] = take (height);
        c.setBounds (x, top, W, taken);
    };

    place (titleLabel, 40);
    take (10);
    place (messageLabel, 50);
    take (10);
    place (fileLabel, 24);
    take (10);

    // The buttons take the bottom 120 of what remains.
    const auto buttonsHeight = juce::jmin (120, left);
    y += left - buttonsHeight;
    left = buttonsHeight;

    const auto [rowTop, rowHeight] = take (40);
    // The row is split into two halves with a 10-pixel gap; with W = 340 each button is 165 wide.
    const auto half = (W - 10) / 2;
    openReportButton.setBounds (x, rowTop, half, rowHeight);
    copyInfoButton.setBounds (x + half + 10, rowTop, juce::jmax (0, W - half - 10), rowHeight);
    take (10);
    place (reportFormButton, 40);
    take (10);

    const auto [cancelTop, cancelSpace] = take (30);
    // The cancel button is a fixed 120 by 30, centred horizontally, and centred vertically on
    // whatever height its slot received.
    cancelButton.setBounds (x + (W - 120) / 2, cancelTop + (cancelSpace - 30) / 2, 120, 30);
}
