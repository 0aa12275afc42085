/*
 * Runs the New, Open, Save and Save As commands for configuration files from asynchronous dialogs.
 * A loaded file is checked with ConfigFile's load and validate, then becomes currentConfig and
 * currentFile and is handed out through onApplyConfiguration. A save copies currentConfig, lets
 * onGatherConfiguration fill in the live state and writes it on the writer thread, adopting the
 * copy and the file only when the write succeeded. Both paths push the file onto the recent list
 * and call onSaveSessionState.
 */
#include "config/ConfigurationManager.h"

#include "config/ConfigurationFileType.h"
#include "config/RecentFilesManager.h"

namespace
{
// Returns without waiting for the user, so callers carry on straight away.
void showWarning (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
}
} // namespace

// appConfig may be null; then no recent-files list is kept.
ConfigurationManager::ConfigurationManager (AppConfig* appConfigToUse)
    : appConfig (appConfigToUse)
{
}

juce::File ConfigurationManager::getStartFolder() const
{
    // The last folder is used only while it still exists as a folder.
    if (lastDirectory.isNotEmpty() && juce::File (lastDirectory).isDirectory())
        return juce::File (lastDirectory);

    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    // A missing documents folder would open its parent with its name as the file name.
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File ConfigurationManager::withConfigurationExtension (const juce::File& chosen)
{
    // Example: "mix" and "mix.txt" both become "mix.corvane", while "mix.corvane" is returned as
    // it is.
    return chosen.hasFileExtension (ConfigurationFileType::extension) ? chosen : chosen.withFileExtension (ConfigurationFileType::extension);
}

//==============================================================================
void ConfigurationManager::newConfiguration()
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon,
                                        "New Configuration",
                                        "Create a new configuration? This will clear all track names.",
                                        "New",
                                        "Cancel",
                                        nullptr,
                                        juce::ModalCallbackFunction::create ([this] (int result)
                                                                             {
                                                                                 // Zero is the Cancel button; anything else goes on.
                                                                                 if (result == 0)
                                                                                     return;

                                                                                 // With no current file, the next Save asks for a
                                                                                 // name through Save As.
                                                                                 currentFile = juce::File();
                                                                                 currentConfig = ConfigFile {};

                                                                                 if (onClearTrackNames)
                                                                                     onClearTrackNames();

                                                                                 juce::Logger::writeToLog ("New configuration created (not saved - use File > Save to persist)"); }));
}

void ConfigurationManager::openConfiguration()
{
    // Held as a member because the chooser must stay alive until the launchAsync callback has run.
    fileChooser = std::make_unique<juce::FileChooser> ("Open Configuration", getStartFolder(), ConfigurationFileType::pattern);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();

                                  // An empty file means the chooser was dismissed.
                                  if (file == juce::File())
                                      return;

                                  // Remembered before loading, so the next chooser starts here
                                  // even when this file fails to load.
                                  lastDirectory = file.getParentDirectory().getFullPathName();
                                  loadConfigurationFromFile (file);
                              });
}

juce::String ConfigurationManager::describeMissingDevices (const ConfigFile& config) const
{
    // Without the hook nothing is checked and no warning is shown.
    if (! isDeviceAvailable)
        return {};

    juce::StringArray lines;

    // An empty device name is not a missing device. Example: only an absent input "Desk" gives the
    // one line "Input: Desk".
    if (config.setup.inputDevice.isNotEmpty() && ! isDeviceAvailable (config.setup.inputDevice, true))
        lines.add ("Input: " + config.setup.inputDevice);

    if (config.setup.outputDevice.isNotEmpty() && ! isDeviceAvailable (config.setup.outputDevice, false))
        lines.add ("Output: " + config.setup.outputDevice);

    if (lines.isEmpty())
        return {};

    juce::String message = "The following devices are not available:\n\n";

    for (const auto& line : lines)
        message << juce::String::fromUTF8 ("  • ") << line << "\n";

    return message + "\nSwitching to 'No Device'. Track names will be applied when you select a device.";
}

juce::String ConfigurationManager::loadConfigurationFromFile (const juce::File& file)
{
    ConfigFile loaded;
    juce::String problem;

    // The user sees the general causes, while the caller gets the exact reason loadFromFile gave.
    if (! loaded.loadFromFile (file, problem))
    {
        showWarning ("Load Failed", ConfigFile::getLoadFailedMessage (file));
        return problem;
    }

    if (! loaded.validate (problem))
    {
        showWarning ("Invalid Configuration", "Configuration file contains invalid data:\n" + problem);
        return file.getFullPathName() + " contains invalid data: " + problem;
    }

    // Missing devices only warn; the file is still applied.
    if (const auto missing = describeMissingDevices (loaded); missing.isNotEmpty())
        showWarning ("Devices Not Available", missing);

    // Nothing changes before both checks pass, so a bad file leaves the current configuration and
    // file in place.
    currentConfig = loaded;
    currentFile = file;
    lastDirectory = file.getParentDirectory().getFullPathName();

    if (appConfig != nullptr)
        RecentFilesManager (appConfig->recentFiles).addFile (file);

    if (onSaveSessionState)
        onSaveSessionState();

    if (onApplyConfiguration)
        onApplyConfiguration (currentConfig);

    juce::Logger::writeToLog ("Configuration loaded from: " + file.getFullPathName());
    return {};
}

void ConfigurationManager::saveTo (const juce::File& file, std::function<void (bool saved)> after)
{
    // A copy, so currentConfig stays as it was until the write has succeeded.
    auto gathered = currentConfig;

    if (onGatherConfiguration)
        onGatherConfiguration (gathered);

    // gathered is captured by value, so later changes to the live state do not alter what this
    // callback adopts.
    writer.write (file, gathered.toBytes(), [this, file, gathered, after] (const juce::String& problem)
                  {
                      if (problem.isNotEmpty())
                      {
                          // The failure is logged as well as shown, with the writer's reason.
                          juce::Logger::writeToLog ("Failed to save configuration to " + file.getFullPathName() + ": " + problem);
                          showWarning ("Save Failed", "Failed to save configuration to:\n" + file.getFullPathName() + "\n\n" + problem);
                      }
                      else
                      {
                          // Only now does the written file become the current one, so a failed
                          // Save As keeps Save pointing at the old file.
                          currentConfig = gathered;
                          currentFile = file;

                          if (appConfig != nullptr)
                              RecentFilesManager (appConfig->recentFiles).addFile (file);

                          if (onSaveSessionState)
                              onSaveSessionState();

                          juce::Logger::writeToLog ("Configuration saved to: " + file.getFullPathName());
                      }

                      // after also runs on failure, with false.
                      if (after)
                          after (problem.isEmpty()); });
}

void ConfigurationManager::saveConfiguration()
{
    // An unnamed configuration is saved through the chooser instead.
    if (currentFile == juce::File())
        return saveConfigurationAs();

    saveTo (currentFile);
}

void ConfigurationManager::saveConfigurationAs()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Save Configuration As", getStartFolder(), ConfigurationFileType::pattern);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [this] (const juce::FileChooser& chooser)
                              {
                                  const auto chosen = chooser.getResult();

                                  if (chosen == juce::File())
                                      return;

                                  // Example: typing "live" gives "live.corvane".
                                  const auto target = withConfigurationExtension (chosen);
                                  lastDirectory = target.getParentDirectory().getFullPathName();

                                  // The renamed file may be another, existing configuration the
                                  // chooser never asked about.
                                  if (target != chosen && target.exists())
                                  {
                                      juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon,
                                                                          "Replace Configuration",
                                                                          "\"" + target.getFileName() + "\" already exists. Replace it?",
                                                                          "Replace",
                                                                          "Cancel",
                                                                          nullptr,
                                                                          juce::ModalCallbackFunction::create ([this, target] (int result)
                                                                                                               {
                                                                                                                   // Non-zero is Replace; Cancel writes nothing.
                                                                                                                   if (result != 0)
                                                                                                                       writeAfterSaveAs (target); }));
                                      // The write then happens only from the box's callback.
                                      return;
                                  }

                                  writeAfterSaveAs (target);
                              });
}

void ConfigurationManager::writeAfterSaveAs (const juce::File& target)
{
    // The current file becomes the target only once it is written.
    saveTo (target);
}
