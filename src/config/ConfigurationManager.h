#pragma once

#include "config/AppConfig.h"
#include "config/ConfigFile.h"
#include "platform/FileWriterThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** New, Open, Save and Save As for configuration files, the current file, the
    folder last used and the recent-files list. It reaches the running system only
    through its hooks. [message thread]
*/
class ConfigurationManager final
{
public:
    explicit ConfigurationManager (AppConfig* appConfigToUse);

    std::function<bool (const juce::String& name, bool isInput)> isDeviceAvailable;
    std::function<void (ConfigFile&)> onGatherConfiguration;
    std::function<void (const ConfigFile&)> onApplyConfiguration;
    std::function<void()> onClearTrackNames;
    std::function<void()> onSaveSessionState;

    void newConfiguration();
    void openConfiguration();
    void saveConfiguration();
    void saveConfigurationAs();
    /** Loads, checks and applies the file; a failure is shown to the user, and its
        reason returned (nothing once the file was applied). */
    juce::String loadConfigurationFromFile (const juce::File& file);

    /** Writes the gathered live state to the file on the writer thread; a failure
        is an alert naming the file and the reason, and leaves the old file. `after`
        hears whether it was saved. */
    void saveTo (const juce::File& file, std::function<void (bool saved)> after = {});

    /** The file Save As writes when the chooser returned `chosen`. */
    static juce::File withConfigurationExtension (const juce::File& chosen);

    /** The warning for devices a loaded file names but this machine lacks; empty when none. */
    juce::String describeMissingDevices (const ConfigFile& config) const;

    const juce::File& getCurrentFile() const noexcept { return currentFile; }

private:
    juce::File getStartFolder() const;
    void writeAfterSaveAs (const juce::File& target);

    AppConfig* appConfig;
    ConfigFile currentConfig;
    juce::File currentFile;
    juce::String lastDirectory;
    std::unique_ptr<juce::FileChooser> fileChooser;
    FileWriterThread writer;

    JUCE_DECLARE_NON_COPYABLE (ConfigurationManager)
};
