#pragma once

#include "app/DeviceSelectors.h"
#include "channels/ChannelModel.h"
#include "diagnostics/BugReportWriter.h"
#include "ui/BugReportModal.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

/** The bug report's way in: the crash log a previous run left, the report overlay
    and the application state it describes. [message thread]
*/
class BugReportFlow final
{
public:
    /** The crash log of a previous run, or none; when there is one, the report is
        offered for it once the window is up. */
    static juce::File checkForPreviousCrash (juce::Component& owner, std::function<void (const juce::String& crashLogPath)> showAfterCrash);

    /** The report's text asks for the state when it is composed. */
    static void show (BugReportModal& modal,
                      std::function<BugReportWriter::AppState()> getState,
                      bool afterCrash,
                      const juce::String& crashLogPath,
                      std::function<void()> onClose,
                      std::function<void()> showOverlay);

    static BugReportWriter::AppState describe (juce::AudioDeviceManager& devices, const ChannelModel& channels, const DeviceSelectors& selectors);

private:
    BugReportFlow() = delete;
};
