#include "config/SessionKeeper.h"
#include "config/SafeXml.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{
struct GainCase
{
    const char* name;
    float stored;
    float expected;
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
        keeper.onApplyOSC = [this] (const OSCSettings& osc)
        { steps.add ("osc " + juce::String ((int) osc.enabled) + " " + juce::String (osc.listenPort)); };
        keeper.onOSCSettingsLoaded = [this] (const OSCSettings&)
        { steps.add ("tab"); };
        keeper.onFeedbackTargetChanged = [this] (const juce::String& ip, int port)
        { steps.add ("feedback " + ip + " " + juce::String (port)); };
    }

    AppConfig config;
    SessionKeeper keeper { config };
    juce::StringArray steps;
};

TEST (SessionKeeper, AGatheredFileHoldsTheLiveStateTheNamesAndAPairOfAtLeastZero)
{
    Keeper k;
    k.config.setup.trackNames[2] = "Bass";
    k.config.setup.osc.listenPort = 9100;

    ConfigFile file;
    k.keeper.gatherConfiguration (file);

    EXPECT_EQ (k.steps, juce::StringArray ("commit"));
    EXPECT_EQ (file.setup.inputDevice, "Live In");
    EXPECT_EQ (file.setup.outputPair, 0);
    EXPECT_EQ (file.setup.outputGain, 0.5f);
    EXPECT_EQ (file.setup.trackNames.at (2), "Bass");
    EXPECT_EQ (file.setup.osc.listenPort, 9100);
    EXPECT_EQ (k.config.setup.inputDevice, ""); // the session itself is not touched
}

TEST (SessionKeeper, ALoadedFileReachesTheSystemInItsOrderAndMarksTheSessionChanged)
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

    EXPECT_EQ (k.steps, juce::StringArray ({ "devices A B", "names 1", "gain 2", "pair 3", "osc 1 9200", "tab" }));
    EXPECT_TRUE (k.config.dirty);
    EXPECT_EQ (k.config.setup.osc.listenPort, 9200);
}

TEST (SessionKeeper, OSCSettingsAreStoredAndAppliedOnlyWhereTheyMatter)
{
    Keeper k;
    k.keeper.setOSCListenPort (9300); // not listening: stored only
    EXPECT_EQ (k.steps, juce::StringArray());
    EXPECT_TRUE (k.config.dirty);

    k.keeper.setOSCEnabled (true);
    k.keeper.setOSCListenPort (9400);
    k.keeper.setOSCFeedbackTarget ("10.0.0.2", 9500);
    k.keeper.setOSCLoopbackOnly (true);

    EXPECT_EQ (k.steps, juce::StringArray ({ "osc 1 9300", "osc 1 9400", "feedback 10.0.0.2 9500", "osc 1 9400" }));
    EXPECT_TRUE (k.config.setup.osc.loopbackOnly);
    EXPECT_EQ (k.config.setup.osc.feedbackIP, "10.0.0.2");
    EXPECT_EQ (k.config.setup.osc.feedbackPort, 9500);
}

TEST (SessionKeeper, TheSessionFileIsWrittenOnlyWhenChangedWithTheLiveState)
{
    Keeper k;
    const auto file = AppConfig::getDefaultConfigFile();
    file.deleteFile();

    k.keeper.save();
    EXPECT_FALSE (file.exists());

    k.keeper.markChanged();
    k.keeper.save();

    AppConfig read;
    read.readFrom (file);
    EXPECT_EQ (read.setup.inputDevice, "Live In");
    EXPECT_FALSE (k.config.dirty);
    file.deleteFile();
}
} // namespace

#include "support/MessagePump.h"

namespace
{
//==============================================================================
TEST (SessionAutosave, AChangeIsWrittenAboutASecondLaterWithoutAQuit)
{
    Keeper k;
    const auto file = AppConfig::getDefaultConfigFile();
    file.deleteFile();

    k.keeper.markChanged();
    pumpMessages (SessionKeeper::saveDelayMs / 2);
    EXPECT_FALSE (file.exists());

    pumpMessages (SessionKeeper::saveDelayMs);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (k.config.dirty);
    EXPECT_EQ (k.steps, juce::StringArray()); // a name being typed is not committed under the user
    file.deleteFile();
}

TEST (SessionAutosave, EveryOSCSettingIsWrittenWithoutAQuit)
{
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
        file.deleteFile();

        change (k.keeper);
        pumpMessages (SessionKeeper::saveDelayMs + 300);
        EXPECT_TRUE (file.existsAsFile());
        file.deleteFile();
    }
}

TEST (SessionAutosave, ABurstOfChangesIsWrittenWhileItLastsNotOnlyAtItsEnd)
{
    Keeper k;
    const auto file = AppConfig::getDefaultConfigFile();
    file.deleteFile();

    for (int i = 0; i < 15; ++i)
    {
        k.config.setup.trackNames[0] = "Take " + juce::String (i);
        k.keeper.markChanged();
        pumpMessages (100);
    }

    AppConfig read;
    read.readFrom (file);
    ASSERT_EQ (read.setup.trackNames.count (0), 1u);
    EXPECT_NE (read.setup.trackNames.at (0), "Take 14"); // the last second is still to come
    pumpMessages (SessionKeeper::saveDelayMs + 200);
    read.readFrom (file);
    EXPECT_EQ (read.setup.trackNames.at (0), "Take 14");
    file.deleteFile();
}

//==============================================================================
struct BrokenCase
{
    const char* name;
    const char* bytes;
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

    k.keeper.restore();

    const auto kept = folder.findChildFiles (juce::File::findFiles, false, "config.xml.unreadable-*");
    ASSERT_EQ (kept.size(), 1);
    // "config.xml.unreadable-YYYYMMDD-HHMMSS"
    const auto name = kept[0].getFileName();
    const auto stamp = name.fromFirstOccurrenceOf ("config.xml.unreadable-", false, false);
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

    // The defaults, and a readable file of them soon after.
    EXPECT_EQ (k.config.setup.outputGain, 0.25f);
    pumpMessages (SessionKeeper::saveDelayMs + 300);
    EXPECT_NE (SafeXml::parse (file), nullptr);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "config.xml.unreadable-*").size(), 1);

    kept[0].deleteFile();
    file.deleteFile();
}

const char invalidUtf8[] = "<AudioCorvaneConfig outputGain=\"\xff\xfe\"/>";
const char truncated[] = "<AudioCorvaneConfig version=\"1\" selectedInputDevice=\"sys";

INSTANTIATE_TEST_SUITE_P (
    Files,
    UnreadableSession,
    ::testing::Values (BrokenCase { "Truncated", truncated, sizeof (truncated) - 1 },
                       BrokenCase { "InvalidUtf8", invalidUtf8, sizeof (invalidUtf8) - 1 },
                       BrokenCase { "Empty", "", 0 },
                       BrokenCase { "NotXml", "\x00\x01\x02garbage", 10 }),
    CaseName {});

TEST (UnreadableSession, TheKeptNameCarriesTheTimeAndNeverReplacesAnEarlierOne)
{
    const auto file = AppConfig::getDefaultConfigFile();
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
    EXPECT_FALSE (file.exists());
    first.deleteFile();
    second.deleteFile();
}
} // namespace
