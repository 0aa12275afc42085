/*
 * Drives the bug-report overlay. setPostCrashMode writes a new report file through
 * BugReportWriter, then showTexts rewrites every caption from three inputs: crash mode, whether
 * the file exists and whether a form address is set. The buttons reveal the report, copy text to
 * the clipboard, open the form, or close the overlay through onClose. resizeContent stacks the
 * labels from the top and packs the buttons into the bottom of the space left over, so rows shrink
 * when there is too little room.
 */
#include "ui/BugReportModal.h"

#include "diagnostics/BugReportWriter.h"
#include "look/ColorScheme.h"
#include "look/Typography.h"
#include "platform/DesktopOpener.h"
#include "platform/LogsFolder.h"

namespace
{
const char* const normalMessage = "A bug report has been created with diagnostic info.\nPlease attach this file when submitting your report.";
const char* const crashMessage = "Audio Corvane crashed during your last session.\nA bug report has been created. Please attach it when reporting.";
const char* const noFormMessage = "A bug report has been written to the file below.\nNo report form is configured for this build.";
const char* const noFormCrashMessage = "Audio Corvane crashed during your last session. A bug report\nis below; no report form is configured for this build.";
} // namespace

BugReportModal::BugReportModal()
{
    using namespace ColorScheme;
    using Style = Typography::Style;
    using Weight = Typography::Weight;

    // Only the form and cancel buttons close this overlay, through onClose.
    setClosesOnClick (false);

    addLabel (titleLabel, "Report a Bug", Typography::getFont (Style::Display, Weight::Bold).withHeight (28.0f), Primary);
    addLabel (messageLabel, normalMessage, Typography::getFont (Style::Body, Weight::Regular), TextPrimary);
    addLabel (fileLabel, {}, Typography::getFont (Style::Caption, Weight::Regular), TextSecondary);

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
    // The form is opened only when an address is set; the overlay closes either way. Without a
    // form, showTexts hides this button.
    reportFormButton.onClick = [this]
    {
        if (hasReportForm())
            DesktopOpener::open (reportFormUrl);

        if (onClose)
            onClose();
    };
    cancelButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    // Captions are set once for the address compiled in as the default.
    showTexts();
}

juce::File BugReportModal::getLogsDirectory()
{
    return LogsFolder::get();
}

void BugReportModal::setReportFormUrl (const juce::String& url)
{
    reportFormUrl = url;
    // The message, the file label and the button captions all depend on whether a form address
    // exists.
    showTexts();
}

juce::String BugReportModal::getCopyButtonText() const
{
    return hasReportForm() ? "Copy Diagnostic Info" : "Copy Report Text";
}

void BugReportModal::setTextIfDifferent (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

//==============================================================================
void BugReportModal::setPostCrashMode (bool postCrash, const juce::String& crashLogPathToUse)
{
    postCrashMode = postCrash;
    crashLogPath = crashLogPathToUse;
    // Each call writes a new report file and replaces bugReportFile.
    createBugReportSnapshot();

    showTexts();

    // The content height depends on crash mode (420 against 380), so an overlay already on screen
    // is laid out again.
    if (getParentComponent() != nullptr)
        resized();
}

void BugReportModal::showTexts()
{
    const auto reportExists = bugReportFile.existsAsFile();
    const auto withForm = hasReportForm();
    // Without a form the user sends the file: the label says where it is.
    const auto reportName = withForm ? bugReportFile.getFileName() : bugReportFile.getFullPathName();

    if (! postCrashMode)
    {
        titleLabel.setText ("Report a Bug", juce::dontSendNotification);
        titleLabel.setColour (juce::Label::textColourId, ColorScheme::Primary);
        messageLabel.setText (withForm ? normalMessage : noFormMessage, juce::dontSendNotification);
        // When no report file exists, the label shows the logs folder's path instead.
        fileLabel.setText (reportExists ? reportName : getLogsDirectory().getFullPathName(), juce::dontSendNotification);
        setTextIfDifferent (reportFormButton, "Continue to Report Form");
        setTextIfDifferent (cancelButton, "Cancel");
    }
    else
    {
        titleLabel.setText ("Crash Detected", juce::dontSendNotification);
        titleLabel.setColour (juce::Label::textColourId, ColorScheme::Warning);
        messageLabel.setText (withForm ? crashMessage : noFormCrashMessage, juce::dontSendNotification);

        // When there is no report file and the crash log path is empty, the file label keeps
        // whatever text it already had.
        if (reportExists)
            fileLabel.setText (reportName, juce::dontSendNotification);
        else if (crashLogPath.isNotEmpty())
            fileLabel.setText (juce::File (crashLogPath).getFileName(), juce::dontSendNotification);

        setTextIfDifferent (reportFormButton, "Report Crash");
        setTextIfDifferent (cancelButton, "Dismiss");
    }

    // resizeContent reads this visibility to size the button block.
    reportFormButton.setVisible (withForm);
    setTextIfDifferent (openReportButton, withForm ? "Open Bug Report" : "Open Report Folder");

    // A "Copied!" left from a showing closed before its reset.
    setTextIfDifferent (copyInfoButton, getCopyButtonText());
}

void BugReportModal::createBugReportSnapshot()
{
    // When getAppState is unset, the writer receives nullopt for the app-state section.
    bugReportFile = BugReportWriter::writeReport (getAppState ? std::optional<juce::String> (getAppState()) : std::nullopt);
}

juce::String BugReportModal::getDiagnosticInfo() const
{
    return BugReportWriter::composeDiagnosticInfo();
}

void BugReportModal::copyDiagnosticInfo()
{
    // Without a form, the report's whole text goes wherever the user sends it.
    const auto reportText = bugReportFile.existsAsFile() ? bugReportFile.loadFileAsString() : juce::String();
    // With a form, or when the report file is missing or empty, the short diagnostic summary is
    // copied; otherwise the report file's full text is copied.
    juce::SystemClipboard::copyTextToClipboard (hasReportForm() || reportText.isEmpty() ? getDiagnosticInfo() : reportText);
    copyInfoButton.setButtonText ("Copied!");

    // The SafePointer makes the reset do nothing if the overlay was deleted within the 1.5
    // seconds. A hidden button is left as is, and showTexts restores it at the next showing.
    juce::Timer::callAfterDelay (1500, [safeThis = juce::Component::SafePointer<BugReportModal> (this)]
                                 {
                                     if (safeThis != nullptr && safeThis->copyInfoButton.isShowing())
                                         safeThis->copyInfoButton.setButtonText (safeThis->getCopyButtonText()); });
}

void BugReportModal::revealReport()
{
    // Fallback order: the report file, then the crash log in crash mode, then the logs folder.
    if (bugReportFile.existsAsFile())
    {
        DesktopOpener::reveal (bugReportFile);
    }
    else if (postCrashMode && crashLogPath.isNotEmpty())
    {
        DesktopOpener::reveal (juce::File (crashLogPath));
    }
    else
    {
        const auto folder = getLogsDirectory();

        // The folder is created first so that reveal has something to open.
        if (! folder.isDirectory())
            folder.createDirectory();

        DesktopOpener::reveal (folder);
    }
}

//==============================================================================
void BugReportModal::resizeContent (juce::Rectangle<int> content)
{
    // left is the vertical budget: the content height minus 25-pixel margins at top and bottom,
    // and never below zero.
    const auto x = content.getX() + 30;
    const auto W = juce::jmax (0, content.getWidth() - 60);
    auto y = content.getY() + 25;
    auto left = juce::jmax (0, content.getHeight() - 50);

    const auto take = [&] (int wanted)
    {
        // Each request gets at most what remains, so rows at the end of the list shrink to zero
        // height instead of overflowing. The lambda returns the row's top and its granted height.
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

    // The buttons take the bottom 120 of what remains (80 without a form button).
    const auto withForm = reportFormButton.isVisible();
    // Example: content 380 tall gives left 330. The labels and gaps use 144, leaving 186. With the
    // form button the block is 120, so y skips 66 pixels and the buttons sit at the bottom.
    const auto buttonsHeight = juce::jmin (withForm ? 120 : 80, left);
    y += left - buttonsHeight;
    left = buttonsHeight;

    const auto [rowTop, rowHeight] = take (40);
    // Two columns with a 10-pixel gap; any odd pixel goes to the copy button. For W 440 each
    // column is 215 wide.
    const auto half = (W - 10) / 2;
    openReportButton.setBounds (x, rowTop, half, rowHeight);
    copyInfoButton.setBounds (x + half + 10, rowTop, juce::jmax (0, W - half - 10), rowHeight);
    take (10);

    if (withForm)
    {
        place (reportFormButton, 40);
        take (10);
    }

    const auto [cancelTop, cancelSpace] = take (30);
    // The cancel button is fixed at 120 by 30 and centred inside the slot that take granted.
    cancelButton.setBounds (x + (W - 120) / 2, cancelTop + (cancelSpace - 30) / 2, 120, 30);
}
