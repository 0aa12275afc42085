/*
 * Starts the bug report flow. checkForPreviousCrash schedules the report in post-crash mode when a
 * crash log is found. show() wires a BugReportModal to a state supplier before the overlay
 * appears. describe() gathers that state from the audio device, the channel model and the
 * selectors.
 */
#include "app/BugReportFlow.h"

juce::File BugReportFlow::checkForPreviousCrash (juce::Component& owner, std::function<void (const juce::String&)> showAfterCrash)
{
    auto crashLog = BugReportWriter::findRecentCrashLog();

    // With no recent log, the file that does not exist is returned as it is. The caller can test
    // existsAsFile itself, and nothing is scheduled.
    if (! crashLog.existsAsFile())
        return crashLog;

    juce::Logger::writeToLog ("Previous crash detected: " + crashLog.getFileName());
    // The half-second delay lets the window come up first. The SafePointer drops the call if the
    // owner is deleted in the meantime. The path is captured as a string, so the lambda owns
    // everything it uses.
    juce::Timer::callAfterDelay (500, [safeOwner = juce::Component::SafePointer<juce::Component> (&owner), path = crashLog.getFullPathName(), show = std::move (showAfterCrash)]
                                 {
                                     if (safeOwner != nullptr)
                                         show (path); });
    return crashLog;
}

void BugReportFlow::show (BugReportModal& modal,
                          std::function<BugReportWriter::AppState()> getState,
                          bool afterCrash,
                          const juce::String& crashLogPath,
                          std::function<void()> onClose,
                          std::function<void()> showOverlay)
{
    // The state is read afresh each time the modal asks rather than once here, so the report
    // describes the app as it is when the text is composed.
    modal.getAppState = [getState = std::move (getState)]
    { return BugReportWriter::describe (getState()); };
    modal.setPostCrashMode (afterCrash, crashLogPath);
    modal.onClose = std::move (onClose);

    // This runs last, so the modal already has its supplier, mode and close handler when it
    // becomes visible.
    showOverlay();
}

BugReportWriter::AppState BugReportFlow::describe (juce::AudioDeviceManager& devices, const ChannelModel& channels, const DeviceSelectors& selectors)
{
    BugReportWriter::AppState state;

    // Without an open device, the device fields keep their AppState defaults.
    if (auto* device = devices.getCurrentAudioDevice())
    {
        state.hasDevice = true;
        state.deviceName = device->getName();
        state.sampleRate = device->getCurrentSampleRate();
        state.bufferSize = device->getCurrentBufferSizeSamples();
        // This counts the set bits of the active channel masks: with inputs 0, 1 and 3 enabled,
        // the count is 3.
        state.activeInputs = device->getActiveInputChannels().countNumberOfSetBits();
        state.activeOutputs = device->getActiveOutputChannels().countNumberOfSetBits();
    }

    state.selectedChannel = channels.getSelectedIndex();
    // ComboBox ids start at 1 and 0 means nothing is chosen, so id 2 gives pair 1 and no choice
    // gives -1.
    state.selectedOutputPair = selectors.pair.getSelectedId() - 1;
    state.outputDevice = selectors.output.getText();
    return state;
}
