/*
 * Tests the configuration file and the code around it. ConfigFile saves, loads and validates a
 * setup record; RecentFilesManager keeps a bounded list of recent paths in an array it is given;
 * ConfigurationManager fixes extensions, warns about missing devices, orders loading, reports
 * failed saves and asks before a new configuration. The manager tests replace its callbacks with
 * recorders, and they pump messages because save results and the new-configuration alert arrive
 * through the message loop. answerAlert finds that alert on the desktop and closes it with a
 * chosen result.
 */
#include "config/ConfigFile.h"
#include "config/ConfigurationManager.h"
#include "config/RecentFilesManager.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Uses EXPECT rather than ASSERT so it can return a value; a failed save or load is reported, and
// the caller still compares whatever was read.
ConfigFile roundTrip (const ConfigFile& config)
{
    juce::TemporaryFile file (".corvane");
    EXPECT_TRUE (config.saveToFile (file.getFile()));
    ConfigFile back;
    EXPECT_TRUE (back.loadFromFile (file.getFile()));
    return back;
}

// Compares the setup fields one by one, including every OSC field.
bool sameRecord (const ConfigFile& a, const ConfigFile& b)
{
    return a.setup.inputDevice == b.setup.inputDevice && a.setup.outputDevice == b.setup.outputDevice
           && a.setup.outputPair == b.setup.outputPair && a.setup.outputGain == b.setup.outputGain && a.setup.trackNames == b.setup.trackNames
           && a.setup.osc.enabled == b.setup.osc.enabled && a.setup.osc.listenPort == b.setup.osc.listenPort && a.setup.osc.feedbackIP == b.setup.osc.feedbackIP
           && a.setup.osc.feedbackPort == b.setup.osc.feedbackPort && a.setup.osc.loopbackOnly == b.setup.osc.loopbackOnly;
}

TEST (ConfigurationFiles, DefaultAndFullRecordsComeBackUnchanged)
{
    // A default record comes back unchanged, and so does one at the limits validate accepts: index
    // 127 and a 64-character name.
    EXPECT_TRUE (sameRecord (roundTrip ({}), {}));

    ConfigFile full;
    full.setup.inputDevice = "system";
    full.setup.outputDevice = "USB <Out> & more";
    full.setup.outputPair = 3;
    // A gain with many decimals checks that the float comes back exactly equal after passing
    // through text.
    full.setup.outputGain = 0.123456f;
    full.setup.trackNames = { { 0, "Kick" }, { 127, juce::String::repeatedString ("x", 64) } };
    full.setup.osc.enabled = true;
    full.setup.osc.listenPort = 9100;
    full.setup.osc.feedbackIP = "10.0.0.9";
    full.setup.osc.feedbackPort = 9200;
    full.setup.osc.loopbackOnly = true;
    EXPECT_TRUE (sameRecord (roundTrip (full), full));
}

TEST (ConfigurationFiles, TheLayoutIsFixed)
{
    ConfigFile config;
    juce::TemporaryFile file (".corvane");
    ASSERT_TRUE (config.saveToFile (file.getFile()));
    const auto text = file.getFile().loadFileAsString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // The root and device attribute names differ from the session file's, and an empty device is
    // still written as an empty attribute.
    EXPECT_TRUE (text.contains ("<AudioCorvaneConfiguration version=\"1\" targetInputDevice=\"\"")) << text;
    EXPECT_TRUE (text.contains ("outputGain=\"1.0\""));
    EXPECT_TRUE (text.contains ("oscEnabled=\"0\""));
    // With no track names, no TrackNames element is written.
    EXPECT_FALSE (text.contains ("TrackNames"));
}

TEST (ConfigurationFiles, ReadingIsLenientAboutCaseOfElementsButNotAttributes)
{
    juce::TemporaryFile file (".corvane");
    // Element names match in any case, but OutputGain with a capital O is not the outputGain
    // attribute, so the gain stays 1.0. "2x" reads as 2, the later of the two index-3 tracks ("B")
    // wins, and tracks without an index or name are dropped.
    file.getFile().replaceWithText (R"(<audiocorvaneCONFIGURATION OutputGain="5.0" selectedOutputPair="2x">
                                         <tracknames><TRACK index="3" name="A"/><Track index="3" name="B"/>
                                         <Track name="no index"/><Track index="4" name=""/></tracknames>
                                       </audiocorvaneCONFIGURATION>)");
    ConfigFile config;
    ASSERT_TRUE (config.loadFromFile (file.getFile()));
    EXPECT_EQ (config.setup.outputGain, 1.0f);
    EXPECT_EQ (config.setup.outputPair, 2);
    EXPECT_EQ (config.setup.trackNames, (std::map<int, juce::String> { { 3, "B" } }));
}

TEST (ConfigurationFiles, FilesThatAreNotConfigurationsFailToLoad)
{
    const auto folder = juce::File::createTempFile ("folder");
    folder.createDirectory();
    juce::TemporaryFile text (".corvane"), otherRoot (".corvane");
    text.getFile().replaceWithText ("plain text");
    otherRoot.getFile().replaceWithText ("<AudioCorvaneConfig/>");

    // A folder, a path that does not exist, plain text and a session file's root all fail to load;
    // the last shows that loading checks the root element's name.
    for (const auto& file : { folder, juce::File ("/nonexistent/a.corvane"), text.getFile(), otherRoot.getFile() })
    {
        ConfigFile config;
        EXPECT_FALSE (config.loadFromFile (file)) << file.getFullPathName();
    }

    // fromUTF8 is needed because the bullets are not ASCII.
    EXPECT_EQ (ConfigFile::getLoadFailedMessage (juce::File ("/x/y.corvane")),
               juce::String::fromUTF8 ("Failed to load configuration file:\n/x/y.corvane\n\nPossible causes:\n• Insufficient file permissions\n• File is not a valid .corvane configuration file"));
    folder.deleteRecursively();
}

struct ValidationCase
{
    const char* name;
    // Applies one rule break to a default record; an empty message means the record must stay
    // valid.
    std::function<void (ConfigFile&)> change;
    const char* message; // empty: valid

    friend void PrintTo (const ValidationCase& c, std::ostream* os) { *os << c.name; }
};

class Validation : public ::testing::TestWithParam<ValidationCase>
{
};

// validate returns false and fills the message with the first broken rule it meets: gain, then
// pair, then track entries in ascending index.
TEST_P (Validation, RulesAreCheckedInOrder)
{
    ConfigFile config;
    GetParam().change (config);
    juce::String message;
    const auto valid = config.validate (message);

    EXPECT_EQ (valid, juce::String (GetParam().message).isEmpty());
    EXPECT_EQ (message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P (
    Rules,
    Validation,
    ::testing::Values (
        ValidationCase { "GainTen", [] (ConfigFile& c)
                         { c.setup.outputGain = 10.0f; },
                         "" },
        ValidationCase { "GainTenAndAHalf", [] (ConfigFile& c)
                         { c.setup.outputGain = 10.5f; },
                         "Invalid output gain: 10.5 (must be 0.0-10.0)" },
        ValidationCase { "GainNaN", [] (ConfigFile& c)
                         { c.setup.outputGain = std::numeric_limits<float>::quiet_NaN(); },
                         "Invalid output gain: nan (must be 0.0-10.0)" },
        ValidationCase { "GainBeforePair", [] (ConfigFile& c)
                         { c.setup.outputGain = -1.0f; c.setup.outputPair = -1; },
                         "Invalid output gain: -1 (must be 0.0-10.0)" },
        ValidationCase { "NegativePair", [] (ConfigFile& c)
                         { c.setup.outputPair = -1; },
                         "Invalid output pair: -1 (must be >= 0)" },
        ValidationCase { "Index127", [] (ConfigFile& c)
                         { c.setup.trackNames[127] = "x"; },
                         "" },
        ValidationCase { "Index128", [] (ConfigFile& c)
                         { c.setup.trackNames[128] = "x"; },
                         "Invalid channel index: 128 (must be 0-127)" },
        ValidationCase { "SixtyFourCharacters", [] (ConfigFile& c)
                         { c.setup.trackNames[4] = juce::String::repeatedString ("a", 64); },
                         "" },
        ValidationCase { "SixtyFiveCharacters", [] (ConfigFile& c)
                         { c.setup.trackNames[4] = juce::String::repeatedString ("a", 65); },
                         "Custom name too long for channel 4 (max 64 characters)" },
        ValidationCase { "EntriesInIndexOrder",
                         [] (ConfigFile& c)
                         {
                             // Index 2's long name and index 400 are both bad, but the map visits
                             // 2 first, so only its message is given.
                             c.setup.trackNames[2] = juce::String::repeatedString ("a", 70);
                             c.setup.trackNames[400] = "x";
                         },
                         "Custom name too long for channel 2 (max 64 characters)" }),
    CaseName {});

//==============================================================================
struct RecentFixture
{
    // Creates a real file, since only existing files are accepted.
    juce::File make (const juce::String& name)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText ("x");
        return file;
    }

    // createTempFile only yields an unused name; the constructor makes it a folder and the
    // destructor removes it with everything inside.
    juce::File folder = juce::File::createTempFile ("recent");
    juce::StringArray paths;
    // The manager works on this array in place, so the tests read paths directly after each call.
    RecentFilesManager recent { paths };

    RecentFixture() { folder.createDirectory(); }
    ~RecentFixture() { folder.deleteRecursively(); }
};

// Eleven adds leave ten, newest first, with file0 dropped. Re-adding file5 moves it to the front
// without growing the list.
TEST (RecentFiles, AddingMovesToTheFrontAndKeepsTen)
{
    RecentFixture f;
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE (f.recent.addFile (f.make ("file" + juce::String (i) + ".corvane")));

    EXPECT_EQ (f.paths.size(), 10);
    EXPECT_TRUE (f.paths[0].endsWith ("file10.corvane"));
    EXPECT_TRUE (f.paths[9].endsWith ("file1.corvane"));

    f.recent.addFile (f.folder.getChildFile ("file5.corvane"));
    EXPECT_TRUE (f.paths[0].endsWith ("file5.corvane"));
    EXPECT_EQ (f.paths.size(), 10);
}

TEST (RecentFiles, OnlyExistingCorvaneFilesAreAddedAndListed)
{
    RecentFixture f;
    EXPECT_FALSE (f.recent.addFile (f.make ("notes.txt")));
    EXPECT_FALSE (f.recent.addFile (f.folder.getChildFile ("missing.corvane")));
    EXPECT_FALSE (f.recent.addFile (f.folder));
    // The extension matches in any case.
    EXPECT_TRUE (f.recent.addFile (f.make ("Upper.CORVANE")));
    const auto gone = f.make ("gone.corvane");
    EXPECT_TRUE (f.recent.addFile (gone));

    // A file deleted after it was added stays in the stored list but getFiles leaves it out: two
    // paths stored, one listed.
    gone.deleteFile();
    EXPECT_EQ (f.recent.getFiles().size(), 1);
    EXPECT_EQ (f.paths.size(), 2); // kept, only hidden
}

TEST (SaveAs, TheExtensionIsAddedOrReplaced)
{
    EXPECT_EQ (ConfigurationManager::withConfigurationExtension (juce::File ("/a/Gig")).getFullPathName(), "/a/Gig.corvane");
    EXPECT_EQ (ConfigurationManager::withConfigurationExtension (juce::File ("/a/Gig.xml")).getFullPathName(), "/a/Gig.corvane");
    EXPECT_EQ (ConfigurationManager::withConfigurationExtension (juce::File ("/a/Gig.CORVANE")).getFullPathName(), "/a/Gig.CORVANE");
    // In "Gig 12.03", ".03" is taken as the extension and replaced.
    EXPECT_EQ (ConfigurationManager::withConfigurationExtension (juce::File ("/a/Gig 12.03")).getFullPathName(), "/a/Gig 12.corvane");
}

TEST (Loading, MissingDevicesAreListedInOneWarning)
{
    AppConfig session;
    ConfigurationManager manager (&session);
    // The device check is replaced so the result does not depend on the machine; only "Here"
    // exists.
    manager.isDeviceAvailable = [] (const juce::String& name, bool)
    { return name == "Here"; };

    ConfigFile config;
    config.setup.inputDevice = "Gone";
    config.setup.outputDevice = "Here";
    // Only the missing input is listed; once both devices are present the description is empty.
    EXPECT_EQ (manager.describeMissingDevices (config),
               juce::String::fromUTF8 ("The following devices are not available:\n\n  • Input: Gone\n\nSwitching to 'No Device'. Track names will be applied when you select a device."));

    config.setup.inputDevice = "Here";
    EXPECT_TRUE (manager.describeMissingDevices (config).isEmpty());
}

TEST (Loading, AValidFileIsAppliedAfterTheSessionIsSavedAndBecomesCurrentAndRecent)
{
    AppConfig session;
    ConfigurationManager manager (&session);
    juce::StringArray steps;
    // The callbacks record their calls in order, showing that the session is saved before the
    // configuration is applied.
    manager.onSaveSessionState = [&]
    { steps.add ("save session"); };
    manager.onApplyConfiguration = [&] (const ConfigFile& c)
    { steps.add ("apply " + c.setup.outputDevice); };

    juce::TemporaryFile file (".corvane");
    ConfigFile config;
    config.setup.outputDevice = "Out";
    ASSERT_TRUE (config.saveToFile (file.getFile()));

    manager.loadConfigurationFromFile (file.getFile());

    EXPECT_EQ (steps, juce::StringArray ({ "save session", "apply Out" }));
    EXPECT_EQ (manager.getCurrentFile(), file.getFile());
    // A successful load also makes the file current and puts its path in the session's recent
    // list.
    EXPECT_EQ (session.recentFiles, juce::StringArray (file.getFile().getFullPathName()));
}

TEST (Saving, AFailedWriteLeavesTheCurrentFileAndSaysWhy)
{
    AppConfig session;
    ConfigurationManager manager (&session);
    LogCapture log;
    std::optional<bool> saved;
    // The result may arrive later through the message loop, so the test pumps until the callback
    // has set it.
    manager.saveTo (juce::File ("/nonexistent-folder/x.corvane"), [&saved] (bool ok)
                    { saved = ok; });
    pumpUntil ([&saved]
               { return saved.has_value(); });

    EXPECT_EQ (saved, false);
    EXPECT_EQ (manager.getCurrentFile(), juce::File());
    EXPECT_TRUE (session.recentFiles.isEmpty());
    // The log line gives the path and the system's reason for the failure.
    EXPECT_TRUE (log.contains ("Failed to save configuration to /nonexistent-folder/x.corvane: create: No such file or directory")) << log.lines().joinIntoString ("\n");
}
} // namespace

#include "support/MessagePump.h"

namespace
{
/** Answers the alert on screen with the button of that result (1 the first, 0 cancel). */
bool answerAlert (int result)
{
    // Searches top-level components from the last one added, so the newest alert is the one
    // answered.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
    {
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
        {
            // exitModalState hands the result to the alert's callback; pumping lets that callback
            // run before the test checks.
            alert->exitModalState (result);
            pumpMessages (50);
            return true;
        }
    }

    return false;
}

TEST (NewConfiguration, CancelChangesNothingAndNewClearsNamesAndForgetsTheFile)
{
    AppConfig session;
    ConfigurationManager manager (&session);
    int clears = 0;
    manager.onClearTrackNames = [&]
    { ++clears; };

    juce::TemporaryFile file (".corvane");
    ASSERT_TRUE (ConfigFile().saveToFile (file.getFile()));
    manager.loadConfigurationFromFile (file.getFile());
    ASSERT_EQ (manager.getCurrentFile(), file.getFile());

    // The alert appears through the message loop, so messages are pumped before answerAlert looks
    // for it.
    manager.newConfiguration();
    pumpMessages (50);
    // Result 0 cancels: nothing is cleared and the loaded file stays current.
    ASSERT_TRUE (answerAlert (0));
    EXPECT_EQ (clears, 0);
    EXPECT_EQ (manager.getCurrentFile(), file.getFile());

    manager.newConfiguration();
    pumpMessages (50);
    // Result 1 confirms: track names are cleared once and no file is current.
    ASSERT_TRUE (answerAlert (1));
    EXPECT_EQ (clears, 1);
    EXPECT_EQ (manager.getCurrentFile(), juce::File());
}
} // namespace
