#include "platform/DesktopOpener.h"
#include "support/CaseName.h"
#include "support/FakeOpener.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** A folder for the marker files a command smuggled into a target would create. */
struct Markers
{
    Markers() { folder.getFile().createDirectory(); }
    ~Markers() { folder.getFile().deleteRecursively(); }

    juce::File get (const char* name) const { return folder.getFile().getChildFile (name); }

    juce::TemporaryFile folder;
};

struct HostileCase
{
    const char* name;
    /** The target; MARK stands for the markers' folder. */
    const char* target;

    friend void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class DesktopOpenerTakesItLiterally : public ::testing::TestWithParam<HostileCase>
{
};

// Every character a shell would act on reaches the opener as it is, in one argument,
// and no command it spells runs.
TEST_P (DesktopOpenerTakesItLiterally, OneArgumentAndNothingRuns)
{
    const Markers markers;
    const FakeOpener opener;
    const auto target = juce::String::fromUTF8 (GetParam().target).replace ("MARK", markers.folder.getFile().getFullPathName());

    ASSERT_TRUE (DesktopOpener::open (target));
    const auto calls = opener.waitForCalls (1);

    ASSERT_EQ (calls.size(), 1);
    EXPECT_EQ (calls[0].arguments, juce::StringArray (target));
    EXPECT_TRUE (markers.folder.getFile().findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty())
        << "a command in the target ran";
}

INSTANTIATE_TEST_SUITE_P (
    DesktopOpener,
    DesktopOpenerTakesItLiterally,
    ::testing::Values (
        HostileCase { "CommandSubstitution", "https://example.invalid/$(touch${IFS}MARK/dollar)" },
        HostileCase { "BackquotesAndSemicolons", "https://example.invalid/`touch${IFS}MARK/backquote`;touch${IFS}MARK/semicolon;" },
        HostileCase { "QuotesThatCloseTheQuoting", "https://example.invalid/\"$(touch${IFS}MARK/double)\"'$(touch${IFS}MARK/single)'" },
        HostileCase { "PipesAndBackgrounds", "https://example.invalid/x|touch${IFS}MARK/pipe&touch${IFS}MARK/amp&&touch${IFS}MARK/and" },
        HostileCase { "AFileNameWithBlanksAndANewline", "MARK-not-there/report \"one\"\n$(touch MARK/newline).log" }),
    CaseName {});

// xdg-open would read a leading dash as one of its options.
TEST (DesktopOpener, RefusesWhatWouldReadAsAnOption)
{
    const FakeOpener opener;

    EXPECT_FALSE (DesktopOpener::open ("--help"));
    EXPECT_FALSE (DesktopOpener::open ({}));
}

// A folder opens itself and a file its folder.
TEST (DesktopOpener, RevealingAFileOpensItsFolder)
{
    const Markers markers;
    const FakeOpener opener;
    const auto file = markers.get ("report.log");
    ASSERT_TRUE (file.replaceWithText ("x"));

    ASSERT_TRUE (DesktopOpener::reveal (file));
    ASSERT_EQ (opener.waitForCalls (1).size(), 1);
    ASSERT_TRUE (DesktopOpener::reveal (markers.folder.getFile()));
    const auto calls = opener.waitForCalls (2);

    ASSERT_EQ (calls.size(), 2);
    EXPECT_EQ (calls[0].arguments, juce::StringArray (markers.folder.getFile().getFullPathName()));
    EXPECT_EQ (calls[1].arguments, juce::StringArray (markers.folder.getFile().getFullPathName()));
    EXPECT_FALSE (DesktopOpener::reveal (markers.get ("gone/report.log")));
}

// The opener's chatter goes nowhere, it runs apart from the app's session, and it
// is reaped when it ends: no zombie is left behind.
TEST (DesktopOpener, TheOpenerIsQuietOnItsOwnAndReaped)
{
    const FakeOpener opener;
    ASSERT_TRUE (DesktopOpener::open ("https://example.invalid/page"));
    const auto calls = opener.waitForCalls (1);
    ASSERT_EQ (calls.size(), 1);

    EXPECT_EQ (calls[0].info, juce::StringArray ({ "stdin=/dev/null", "stdout=/dev/null", "stderr=/dev/null", "own-session=yes" }));

    const auto process = juce::File ("/proc").getChildFile (juce::String (calls[0].pid));
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;

    while (process.exists() && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    EXPECT_FALSE (process.exists()) << "the opener was left a zombie: " << process.getChildFile ("stat").loadFileAsString();
}
} // namespace
