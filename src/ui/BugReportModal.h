#pragma once

#include "ui/ModalBase.h"

#include <functional>

/** The bug-report overlay: each showing writes a report file with system
    information, the audio state, the tail of the debug log and the latest crash
    logs; the user reveals it, copies a summary, and goes on to the report form.
    A build without a report form says so, shows where the file is and copies
    the report's text instead.
*/
class BugReportModal final : public ModalBase
{
public:
    BugReportModal();

    /** Supplies the "Current App State" section. */
    std::function<juce::String()> getAppState;

    void setPostCrashMode (bool postCrash, const juce::String& crashLogPathToUse);
    juce::String getDiagnosticInfo() const;
    void copyDiagnosticInfo();
    void createBugReportSnapshot();

    static juce::File getLogsDirectory();

    const juce::File& getBugReportFile() const noexcept { return bugReportFile; }
    bool isPostCrashMode() const noexcept { return postCrashMode; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    juce::Label& getFileLabel() noexcept { return fileLabel; }
    juce::TextButton& getOpenReportButton() noexcept { return openReportButton; }
    juce::TextButton& getCopyInfoButton() noexcept { return copyInfoButton; }
    juce::TextButton& getReportFormButton() noexcept { return reportFormButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

    /** The address of the report form, set at build time; empty when none is
        configured, and then the overlay offers no form but the file itself. */
    void setReportFormUrl (const juce::String& url);
    bool hasReportForm() const noexcept { return reportFormUrl.isNotEmpty(); }

protected:
    int getContentWidth() const override { return 500; }
    int getContentHeight() const override { return postCrashMode ? 420 : 380; }
    void paintContent (juce::Graphics&, juce::Rectangle<int>) override {}
    void resizeContent (juce::Rectangle<int> content) override;
    void handleContentClick (const juce::MouseEvent&) override {}

private:
    void revealReport();
    void showTexts();
    juce::String getCopyButtonText() const;
    static void setTextIfDifferent (juce::Button& button, const juce::String& text);

    juce::Label titleLabel, messageLabel, fileLabel;
    juce::TextButton openReportButton { "Open Bug Report" };
    juce::TextButton copyInfoButton { "Copy Diagnostic Info" };
    juce::TextButton reportFormButton { "Continue to Report Form" };
    juce::TextButton cancelButton { "Cancel" };
    bool postCrashMode = false;
    juce::String crashLogPath;
    juce::File bugReportFile;
    juce::String reportFormUrl { CORVANE_BUG_REPORT_URL };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BugReportModal)
};
