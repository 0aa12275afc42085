/*
 * SessionKeeper keeps the session record in step with the live system; the record is an AppConfig
 * read from and written to AppConfig::getDefaultConfigFile. It works through hooks that the Keeper
 * fixture turns into a list of steps. The tests cover the restored gain limit, gathering the live
 * state into a ConfigFile and applying one in a fixed order, and the OSC setters. They also cover
 * writing on save only when the state differs from the file, owner-only file modes, the autosave
 * timer and its retry after a failed write. Finally, an unreadable session file is kept beside it
 * under a time-stamped name. The tests share one session file path and remove what they write
 * there.
 */
#include "config/SessionKeeper.h"
#include "platform/SafeXml.h"
#include "support/CaseName.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
int modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    // Permission bits only, with the file type masked off; -1 when stat fails, as for a missing
    // file.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
}

struct GainCase
{
    const char* name;
    float stored;
    float expected;
    // The text the log must contain, or an empty string when the call must log nothing.
    const char* logLine;
};

class GainPolicy : public ::testing::TestWithParam<GainCase>
{
};

TEST_P (GainPolicy, TheRestoredGainIsLimitedAndSaysSo)
{
    const auto& c = GetParam();
    LogCapture log;
    EXPECT_EQ (SessionKeeper::limitGain (c.stored), c.expected);

    if (*c.logLine != 0)
        EXPECT_TRUE (log.contains (c.logLine)) << log.lines().joinIntoString ("\n");
    else
        EXPECT_TRUE (log.lines().isEmpty());
}

// Gains are kept within 0 to 10 and a NaN becomes unity; only changed values are logged.
INSTANTIATE_TEST_SUITE_P (
    Rows,
    GainPolicy,
    ::testing::Values (
        GainCase { "Unity", 1.0f, 1.0f, "" },
        GainCase { "Silence", 0.0f, 0.0f, "" },
        GainCase { "AboveTen", 12.5f, 10.0f, "Output gain out of range: 12.5, clamped to: 10" },
        GainCase { "Negative", -1.0f, 0.0f, "Output gain out of range: -1, clamped to: 0" },
        GainCase { "NotANumber", std::nanf (""), 1.0f, "Output gain is not a number - using 1.0" }),
    CaseName {});

/** A keeper whose hooks record the order in which a loaded file reaches the system. */
struct Keeper
{
    Keeper()
    {
        keeper.onCommitPendingEdits = [this]
        { steps.add ("commit"); };
        // Stands in for the live state by overwriting the record without adding a step; the pair
        // of -1 lets a test see it raised to 0.
        keeper.onCaptureLive = [this] (AppConfig& c)
        {
            c.setup.inputDevice = "Live In";
            c.setup.outputPair = -1;
            c.setup.outputGain = 0.5f;
        };
        keeper.onChooseDevices = [this] (const juce::String& in, const juce::String& out)
        { steps.add ("devices " + in + " " + out); };
        keeper.onReplaceNames = [this] (const std::map<int, juce::String>& names)
        { steps.add ("names " + juce::String ((int) names.size())); };
        keeper.onApplyGain = [this] (float gain)
        { steps.add ("gain " + juce::String (gain)); };
        keeper.onChoosePairLater = [this] (int pair)
        { steps.add ("pair " + juce::String (pair)); };
        // Records only the enabled flag and the listen port of each application.
        keeper.onApplyOSC = [this] (const OSCSettings& osc)
        { steps.add ("osc " + juce::String ((int) osc.enabled) + " " + juce::String (osc.listenPort)); };
        keeper.onOSCSettingsLoaded = [this] (const OSCSettings&)
        { steps.add ("tab"); };
        keeper.onFeedbackTargetChanged = [this] (const juce::String& ip, int port)
        { steps.add ("feedback " + ip + " " + juce::String (port)); };
    }

    AppConfig config;
    // Built over config, which is declared first so it exists when keeper is constructed; the
    // tests read keeper's changes back through config.
    SessionKeeper keeper { config };
    juce::StringArray steps;
};

// Gathering commits pending edits first, then lets the live capture fill the file's copy of the
// record. The pair -1 is raised to 0, and the names and OSC settings come from the session.
TEST (SessionKeeper, AGatheredFileHoldsTheLiveStateTheNamesAndAPairOfAtLeastZero)
{
    Keeper k;
    k.config.setup.trackNames[2] = "Bass";
    k.config.setup.osc.listenPort = 9100;

    ConfigFile file;
    k.keeper.gatherConfiguration (file);

    // Only the commit runs: gathering calls none of the applying hooks.
    EXPECT_EQ (k.steps, juce::StringArray ("commit"));
    EXPECT_EQ (file.setup.inputDevice, "Live In");
    EXPECT_EQ (file.setup.outputPair, 0);
    EXPECT_EQ (file.setup.outputGain, 0.5f);
    EXPECT_EQ (file.setup.trackNames.at (2), "Bass");
    EXPECT_EQ (file.setup.osc.listenPort, 9100);
    EXPECT_EQ (k.config.setup.inputDevice, ""); // the session itself is not touched
}

TEST (SessionKeeper, ALoadedFileReachesTheSystemInItsOrder)
{
    Keeper k;
    ConfigFile file;
    file.setup.inputDevice = "A";
    file.setup.outputDevice = "B";
    file.setup.trackNames = { { 0, "Kick" } };
    file.setup.outputGain = 2.0f;
    file.setup.outputPair = 3;
    file.setup.osc.enabled = true;
    file.setup.osc.listenPort = 9200;

    k.keeper.applyConfiguration (file);

    // Devices come first, then names, gain, the pair chosen later and OSC, and last the OSC tab is
    // told. The session's OSC settings take the file's values too.
    EXPECT_EQ (k.steps, juce::StringArray ({ "devices A B", "names 1", "gain 2", "pair 3", "osc 1 9200", "tab" }));
    EXPECT_EQ (k.config.setup.osc.listenPort, 9200);
}

TEST (SessionKeeper, OSCSettingsAreStoredAndAppliedOnlyWhereTheyMatter)
{
    Keeper k;
    k.keeper.setOSCListenPort (9300); // not listening: stored only
    EXPECT_EQ (k.steps, juce::StringArray());

    // Enabling applies the stored port 9300; after that the port and loopback changes each reapply
    // the settings, while the feedback target goes to its own hook only.
    k.keeper.setOSCEnabled (true);
    k.keeper.setOSCListenPort (9400);
    k.keeper.setOSCFeedbackTarget ("10.0.0.2", 9500);
    k.keeper.setOSCLoopbackOnly (true);

    EXPECT_EQ (k.steps, juce::StringArray ({ "osc 1 9300", "osc 1 9400", "feedback 10.0.0.2 9500", "osc 1 9400" }));
    EXPECT_TRUE (k.config.setup.osc.loopbackOnly);
    EXPECT_EQ (k.config.setup.osc.feedbackIP, "10.0.0.2");
    EXPECT_EQ (k.config.setup.osc.feedbackPort, 9500);
}

TEST (SessionKeeper, AQuitWritesTheLiveStateOnlyWhenItDiffersFromTheFile)
{
    Keeper k;
    const auto file = AppConfig::getDefaultConfigFile();
    AppConfig stored;
    stored.setup.inputDevice = "Live In";
    stored.setup.outputPair = -1;
    stored.setup.outputGain = 0.5f;
    ASSERT_EQ (stored.writeTo (file), juce::String());
    const auto before = file.loadFileAsString();

    EXPECT_EQ (k.keeper.restore(), SessionKeeper::Restored::restored);
    // The restored record already equals what the file holds, so the save below has nothing to
    // write; the marker survives only if save does not rewrite the file.
    file.replaceWithText (before + "<!-- untouched -->");
    EXPECT_TRUE (k.keeper.save());
    EXPECT_TRUE (file.loadFileAsString().endsWith ("<!-- untouched -->"));

    k.config.setup.trackNames[1] = "Snare";
    // A changed name makes the record differ from the file, so this save rewrites it.
    EXPECT_TRUE (k.keeper.save());
    AppConfig read;
    read.readFrom (file);
    EXPECT_EQ (read.setup.inputDevice, "Live In");
    EXPECT_EQ (read.setup.trackNames.at (1), "Snare");
    EXPECT_EQ (k.steps, juce::StringArray ({ "commit", "commit" })); // a name being typed is kept at quit
    file.deleteFile();
}

TEST (SessionKeeper, TheSessionFileAndEveryKeptCopyArePrivate)
{
    const auto file = AppConfig::getDefaultConfigFile();
    const auto copy = file.getSiblingFile ("config.xml.unreadable-20260101-000000");
    file.replaceWithText ("<AudioCorvaneConfig/>");
    copy.replaceWithText ("old");
    ::chmod (file.getFullPathName().toRawUTF8(), 0644);
    ::chmod (copy.getFullPathName().toRawUTF8(), 0644);

    Keeper k;
    // Restoring tightens an existing session file and any kept copy to owner read and write.
    k.keeper.restore();
    EXPECT_EQ (modeOf (file), 0600);
    EXPECT_EQ (modeOf (copy), 0600);

    // A new file is private from its first byte, whatever the umask.
    const auto mask = ::umask (0);
    // With the umask cleared, the umask cannot be what makes the new file private.
    file.deleteFile();
    k.config.setup.outputGain = 0.25f;
    EXPECT_TRUE (k.keeper.save());
    ::umask (mask);
    EXPECT_EQ (modeOf (file), 0600);
    copy.deleteFile();
    file.deleteFile();
}
} // namespace

#include "support/MessagePump.h"

namespace
{
//==============================================================================
/** The session file's record, or none while it is missing or unreadable. */
std::unique_ptr<AppConfig> onDisk()
{
    // SafeXml::parse returns null for a missing or unparsable file; otherwise the record is read
    // from the parsed element.
    const auto document = SafeXml::parse (AppConfig::getDefaultConfigFile());

    if (document == nullptr)
        return nullptr;

    auto config = std::make_unique<AppConfig>();
    config->readFrom (*document);
    return config;
}

/** A change that reaches disk by itself: about a tick, but a loaded run may take several. */
bool writtenWithoutAQuit (const std::function<bool (const AppConfig&)>& holds, int within = 10 * SessionKeeper::tickMs)
{
    // Pumps messages until the file on disk parses and satisfies `holds`, for at most `within`,
    // which is ten autosave ticks by default.
    return pumpUntil ([&holds]
                      {
                          const auto config = onDisk();
                          return config != nullptr && holds (*config); },
                      within);
}

TEST (SessionAutosave, AnyChangedFieldIsWrittenWithoutBeingAnnounced)
{
    Keeper k;
    AppConfig::getDefaultConfigFile().deleteFile();
    // The file was deleted, so a file must appear even though nothing changed.
    k.keeper.startAutosave();
    ASSERT_TRUE (writtenWithoutAQuit ([] (const AppConfig&)
                                      { return true; }));

    // Fields set directly, as any new field would be: no mark, no hook.
    k.config.bottomPanelSize = 321;
    // The field was set with no call to the keeper, so it reaches disk only because the autosave
    // notices the change by itself.
    EXPECT_TRUE (writtenWithoutAQuit ([] (const AppConfig& c)
                                      { return c.bottomPanelSize == 321; }));
    k.config.setup.trackNames[0] = "Take 1";
    EXPECT_TRUE (writtenWithoutAQuit ([] (const AppConfig& c)
                                      { return c.setup.trackNames.count (0) == 1 && c.setup.trackNames.at (0) == "Take 1"; }));
    EXPECT_EQ (k.steps, juce::StringArray()); // a name being typed is not committed under the user
    AppConfig::getDefaultConfigFile().deleteFile();
}

TEST (SessionAutosave, EveryOSCSettingIsWrittenWithoutAQuit)
{
    // Each OSC setter runs alone on a fresh keeper over a default session file.
    const std::vector<std::pair<const char*, std::function<void (SessionKeeper&)>>> settings {
        { "enabled", [] (SessionKeeper& k)
          { k.setOSCEnabled (true); } },
        { "listen port", [] (SessionKeeper& k)
          { k.setOSCListenPort (9300); } },
        { "listen on", [] (SessionKeeper& k)
          { k.setOSCLoopbackOnly (true); } },
        { "feedback target", [] (SessionKeeper& k)
          { k.setOSCFeedbackTarget ("10.0.0.2", 9500); } },
    };
    const auto file = AppConfig::getDefaultConfigFile();

    for (const auto& [name, change] : settings)
    {
        SCOPED_TRACE (name);
        Keeper k;
        ASSERT_EQ (AppConfig().writeTo (file), juce::String());
        k.keeper.restore();
        k.keeper.startAutosave();
        change (k.keeper);
        // The expected values are whatever the setter left in the record, compared field by field
        // on disk.
        const auto expected = k.config.setup.osc;
        EXPECT_TRUE (writtenWithoutAQuit ([&expected] (const AppConfig& c)
                                          { return c.setup.osc.enabled == expected.enabled && c.setup.osc.listenPort == expected.listenPort
                                                   && c.setup.osc.loopbackOnly == expected.loopbackOnly && c.setup.osc.feedbackIP == expected.feedbackIP
                                                   && c.setup.osc.feedbackPort == expected.feedbackPort; }));
        file.deleteFile();
    }
}

TEST (SessionAutosave, ABurstOfChangesIsWrittenWhileItLastsNotOnlyAtItsEnd)
{
    Keeper k;
    const auto file = AppConfig::getDefaultConfigFile();
    file.deleteFile();
    k.keeper.startAutosave();
    int written = 0;

    // Twenty-five changes with a pump between each; the file is sampled after every one.
    for (int i = 0; i < 25; ++i)
    {
        k.config.setup.trackNames[0] = "Take " + juce::String (i);
        pumpMessages (100);

        if (const auto c = onDisk(); c != nullptr && c->setup.trackNames.count (0) == 1)
            written = c->setup.trackNames.at (0).getTrailingIntValue();
    }

    // Above 0 means a value later than the first reached disk during the burst, so writing does
    // not wait for the changes to stop.
    EXPECT_GT (written, 0);
    // The last value, Take 24, still arrives after the burst.
    EXPECT_TRUE (writtenWithoutAQuit ([] (const AppConfig& c)
                                      { return c.setup.trackNames.at (0) == "Take 24"; }));
    file.deleteFile();
}

//==============================================================================
TEST (SessionAutosave, AFailedWriteKeepsTheOldFileSaysWhyAndIsTriedAgainByItself)
{
    Keeper k;
    const auto file = AppConfig::getDefaultConfigFile();
    ASSERT_EQ (AppConfig().writeTo (file), juce::String());
    const auto good = file.loadFileAsString();
    k.keeper.restore();
    juce::StringArray problems;
    k.keeper.onSaveProblemChanged = [&problems] (const juce::String& problem)
    { problems.add (problem); };
    k.keeper.startAutosave();

    {
        // Limits file size to half the current file, so writing a record with a longer name fails;
        // the limit ends with this block.
        FileSizeLimit full ((rlim_t) good.length() / 2);
        LogCapture log;
        // Sixty characters, which make the new record larger than the file already written.
        k.config.setup.trackNames[0] = juce::String::repeatedString ("long name ", 6);
        ASSERT_TRUE (pumpUntil ([&problems]
                                { return ! problems.isEmpty(); }));
        // The problem is reported once, with the system's reason.
        EXPECT_EQ (problems, juce::StringArray ("write: File too large"));
        EXPECT_EQ (k.keeper.getSaveProblem(), "write: File too large");
        EXPECT_TRUE (log.contains ("Failed to save configuration to " + file.getFullPathName() + ": write: File too large"));
        EXPECT_EQ (file.loadFileAsString(), good);
        EXPECT_FALSE (k.keeper.save()); // a quit does not call it saved either
        // The failed write leaves no config.xml.tmp-* file behind.
        EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "config.xml.tmp-*").size(), 0);
    }

    // Space is back: written with no new change, and the problem is gone.
    EXPECT_TRUE (writtenWithoutAQuit ([] (const AppConfig& c)
                                      { return c.setup.trackNames.count (0) == 1; },
                                      SessionKeeper::retryDelayMs + 10 * SessionKeeper::tickMs));
    // Clearing the problem is reported as an empty string, the second entry.
    EXPECT_TRUE (pumpUntil ([&problems]
                            { return problems.size() == 2; }));
    EXPECT_EQ (problems[1], "");
    file.deleteFile();
}

//==============================================================================
struct BrokenCase
{
    const char* name;
    const char* bytes;
    // An explicit size keeps the empty case and the bytes after an embedded zero, which the string
    // length would cut off.
    size_t size;

    friend void PrintTo (const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableSession : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P (UnreadableSession, IsKeptBesideByteForByteAndTheUserIsToldOnce)
{
    const auto& c = GetParam();
    const auto file = AppConfig::getDefaultConfigFile();
    const auto folder = file.getParentDirectory();

    // Earlier kept copies are removed so that exactly one new copy can be counted.
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, "config.xml.unreadable-*"))
        old.deleteFile();

    file.deleteFile();
    ASSERT_TRUE (file.create()); // an empty write would delete it
    file.appendData (c.bytes, c.size);

    Keeper k;
    k.config.setup.outputGain = 0.25f;
    juce::Array<juce::File> told;
    k.keeper.onUnreadableSessionKept = [&told] (const juce::File& kept)
    { told.add (kept); };
    LogCapture log;

    // restore reports the file as unreadable and keeps a byte-for-byte copy beside the session
    // file.
    EXPECT_EQ (k.keeper.restore(), SessionKeeper::Restored::unreadable);

    const auto kept = folder.findChildFiles (juce::File::findFiles, false, "config.xml.unreadable-*");
    ASSERT_EQ (kept.size(), 1);
    // "config.xml.unreadable-YYYYMMDD-HHMMSS"
    const auto name = kept[0].getFileName();
    const auto stamp = name.fromFirstOccurrenceOf ("config.xml.unreadable-", false, false);
    // The stamp is fifteen characters: eight digits, a dash at index 8, then six digits.
    EXPECT_TRUE (name.startsWith ("config.xml.unreadable-") && stamp.length() == 15 && stamp[8] == '-'
                 && stamp.removeCharacters ("-").containsOnly ("0123456789") && stamp.removeCharacters ("-").length() == 14)
        << name;
    juce::MemoryBlock keptBytes;
    kept[0].loadFileAsData (keptBytes);
    // Compared as text: the framework's own comparison hands memcmp a null pointer for an empty file.
    EXPECT_EQ (keptBytes.toBase64Encoding(), juce::MemoryBlock (c.bytes, c.size).toBase64Encoding());
    ASSERT_EQ (told.size(), 1);
    EXPECT_EQ (told[0], kept[0]);
    EXPECT_TRUE (log.contains ("Unreadable session file kept as: " + kept[0].getFullPathName()));

    EXPECT_EQ (modeOf (kept[0]), 0600);

    // The defaults, and a readable file of them soon after.
    EXPECT_EQ (k.config.setup.outputGain, 0.25f);
    // The record keeps the gain of 0.25 it had before restore; the autosave then writes a readable
    // file of it without keeping a second copy.
    k.keeper.startAutosave();
    EXPECT_TRUE (writtenWithoutAQuit ([] (const AppConfig&)
                                      { return true; }));
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "config.xml.unreadable-*").size(), 1);

    kept[0].deleteFile();
    file.deleteFile();
}

const char invalidUtf8[] = "<AudioCorvaneConfig outputGain=\"\xff\xfe\"/>";
// Ends inside an open attribute value.
const char truncated[] = "<AudioCorvaneConfig version=\"1\" selectedInputDevice=\"sys";

// Sizes drop the terminating zero. NotXml is three control bytes and seven letters, ten in all,
// and a string length would stop at the first of them.
INSTANTIATE_TEST_SUITE_P (
    Files,
    UnreadableSession,
    ::testing::Values (BrokenCase { "Truncated", truncated, sizeof (truncated) - 1 },
                       BrokenCase { "InvalidUtf8", invalidUtf8, sizeof (invalidUtf8) - 1 },
                       BrokenCase { "Empty", "", 0 },
                       BrokenCase { "NotXml", "\x00\x01\x02garbage", 10 }),
    CaseName {});

// keepUnreadable moves the file to a sibling named from the given time. A second call with the
// same time must pick another name and leave the first copy intact.
TEST (UnreadableSession, TheKeptNameCarriesTheTimeAndNeverReplacesAnEarlierOne)
{
    const auto file = AppConfig::getDefaultConfigFile();
    // juce::Time counts months from zero, so month 11 appears as 12 in the expected name.
    const auto when = juce::Time (2026, 11, 13, 6, 5, 9);
    const auto first = file.getSiblingFile ("config.xml.unreadable-20261213-060509");
    first.deleteFile();

    file.replaceWithText ("one");
    EXPECT_EQ (SessionKeeper::keepUnreadable (file, when), first);
    file.replaceWithText ("two");
    const auto second = SessionKeeper::keepUnreadable (file, when);

    EXPECT_NE (second, first);
    EXPECT_EQ (first.loadFileAsString(), "one");
    EXPECT_EQ (second.loadFileAsString(), "two");
    // The session file itself is gone: it was moved, not copied.
    EXPECT_FALSE (file.exists());
    first.deleteFile();
    second.deleteFile();
}
} // namespace
