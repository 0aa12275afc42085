/*
 * Feeds argument lists to CommandLineOptions::parse and checks the outcome case by case. The first
 * table checks the action, the file resolved against a fixed working folder and the new-instance
 * flag; for usage errors it checks only that the problem text holds a given fragment. The second
 * table checks the session name, which defaults to default and must follow the quoted rule. A last
 * test checks that the usage text names each option that is read.
 */
#include "app/CommandLineOptions.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using Action = CommandLineOptions::Action;

struct ArgumentsCase
{
    const char* name;
    std::vector<const char*> arguments;
    Action action;
    const char* file; // relative to the working folder; nullptr: none
    bool newInstance;
    const char* problem; // a part of the reason given; nullptr: no usage error

    // Printing only the name keeps gtest's messages to the case's name.
    friend void PrintTo (const ArgumentsCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLine : public ::testing::TestWithParam<ArgumentsCase>
{
protected:
    // Relative files resolve here, so ../old sets/b c.corvane is expected as /home/someone/old
    // sets/b c.corvane, while an absolute path is kept as given.
    const juce::File workingFolder { "/home/someone/gigs" };
};

TEST_P (CommandLine, ReadsActionFileAndInstanceChoice)
{
    const auto& c = GetParam();
    juce::StringArray arguments;

    for (const auto* argument : c.arguments)
        arguments.add (argument);

    const auto options = CommandLineOptions::parse (arguments, workingFolder);

    EXPECT_EQ (options.action, c.action);

    // For a usage error only the action and the problem text are checked; the file and the flag
    // are not.
    if (c.problem != nullptr)
    {
        EXPECT_TRUE (options.problem.contains (c.problem)) << options.problem;
        return;
    }

    // A case without a file expects the default, empty juce::File.
    EXPECT_EQ (options.fileToOpen, c.file == nullptr ? juce::File() : workingFolder.getChildFile (c.file));
    EXPECT_EQ (options.newInstance, c.newInstance);
}

// The cases cover help beating version in either order, an unknown option beside help still being
// an error, and -- making the next argument a file even when it starts with dashes.
INSTANTIATE_TEST_SUITE_P (
    Arguments,
    CommandLine,
    ::testing::Values (
        ArgumentsCase { "Nothing", {}, Action::run, nullptr, false, nullptr },
        ArgumentsCase { "RelativeFileFromTheWorkingFolder", { "live.corvane" }, Action::run, "live.corvane", false, nullptr },
        ArgumentsCase { "AbsoluteFileAsGiven", { "/srv/show/a.corvane" }, Action::run, "/srv/show/a.corvane", false, nullptr },
        ArgumentsCase { "FileWithSpacesAndUpLevel", { "../old sets/b c.corvane" }, Action::run, "../old sets/b c.corvane", false, nullptr },
        ArgumentsCase { "NewInstanceBeforeTheFile", { "--new-instance", "x.corvane" }, Action::run, "x.corvane", true, nullptr },
        ArgumentsCase { "NewInstanceAfterTheFile", { "x.corvane", "--new-instance" }, Action::run, "x.corvane", true, nullptr },
        ArgumentsCase { "Help", { "--help" }, Action::showHelp, nullptr, false, nullptr },
        ArgumentsCase { "ShortHelp", { "-h" }, Action::showHelp, nullptr, false, nullptr },
        ArgumentsCase { "Version", { "--version" }, Action::showVersion, nullptr, false, nullptr },
        ArgumentsCase { "HelpWinsOverVersionAfterIt", { "--help", "--version" }, Action::showHelp, nullptr, false, nullptr },
        ArgumentsCase { "HelpWinsOverVersionBeforeIt", { "--version", "--help" }, Action::showHelp, nullptr, false, nullptr },
        ArgumentsCase { "DashedFileAfterTheEndOfOptions", { "--", "--odd.corvane" }, Action::run, "--odd.corvane", false, nullptr },
        ArgumentsCase { "UnknownLongOption", { "--verbose" }, Action::usageError, nullptr, false, "'--verbose'" },
        ArgumentsCase { "UnknownShortOption", { "-x", "a.corvane" }, Action::usageError, nullptr, false, "'-x'" },
        ArgumentsCase { "LoneDash", { "-" }, Action::usageError, nullptr, false, "'-'" },
        ArgumentsCase { "OptionWithAValue", { "--version=2" }, Action::usageError, nullptr, false, "'--version=2'" },
        ArgumentsCase { "UnknownOptionBesideHelp", { "--help", "--bogus" }, Action::usageError, nullptr, false, "'--bogus'" },
        ArgumentsCase { "TwoFiles", { "a.corvane", "b.corvane" }, Action::usageError, nullptr, false, "only one" },
        ArgumentsCase { "EmptyFileName", { "" }, Action::usageError, nullptr, false, "empty" }),
    CaseName {});

//==============================================================================
struct SessionCase
{
    const char* name;
    std::vector<const char*> arguments;
    const char* session; // nullptr: a usage error
    const char* problem; // a part of the reason given for a usage error

    friend void PrintTo (const SessionCase& c, std::ostream* os) { *os << c.name; }
};

class SessionOption : public ::testing::TestWithParam<SessionCase>
{
};

TEST_P (SessionOption, NamesTheSessionOrIsRefusedWithTheRule)
{
    const auto& c = GetParam();
    juce::StringArray arguments;

    for (const auto* argument : c.arguments)
        arguments.add (argument);

    // The working folder is not checked in these cases.
    const auto options = CommandLineOptions::parse (arguments, juce::File ("/home/someone"));

    if (c.session != nullptr)
    {
        // problem is streamed so that a wrongly refused case shows its reason.
        EXPECT_EQ (options.action, Action::run) << options.problem;
        EXPECT_EQ (options.session, c.session);
        return;
    }

    EXPECT_EQ (options.action, Action::usageError);
    EXPECT_TRUE (options.problem.contains (c.problem)) << options.problem;
}

// Checked as a fragment of the problem text; TooLong's 33 characters are one over the 32 allowed.
constexpr auto rule = "a session name is 1 to 32 of the characters A-Z a-z 0-9 _ -";

// Without --session the name is default. The value may follow as the next argument or after an
// equals sign, and an empty value or a second --session is refused.
INSTANTIATE_TEST_SUITE_P (
    Arguments,
    SessionOption,
    ::testing::Values (
        SessionCase { "NoneIsTheDefault", { "a.corvane" }, "default", nullptr },
        SessionCase { "ValueAfterIt", { "--session", "Stage_2" }, "Stage_2", nullptr },
        SessionCase { "ValueAfterAnEqualsSign", { "--session=B", "--new-instance" }, "B", nullptr },
        SessionCase { "BesideAFile", { "x.corvane", "--session", "A" }, "A", nullptr },
        SessionCase { "NoValue", { "--session" }, nullptr, "'--session' needs a NAME" },
        SessionCase { "EmptyValue", { "--session=" }, nullptr, rule },
        SessionCase { "Space", { "--session", "side stage" }, nullptr, rule },
        SessionCase { "Slash", { "--session", "../home" }, nullptr, rule },
        SessionCase { "TooLong", { "--session", "abcdefghijabcdefghijabcdefghijabc" }, nullptr, rule },
        SessionCase { "Twice", { "--session", "A", "--session", "B" }, nullptr, "only one --session" }),
    CaseName {});

TEST (CommandLineUsage, NamesEveryOptionItReads)
{
    const auto usage = CommandLineOptions::getUsage();

    // The program name with its trailing space opens the text. Each option, the config file
    // pattern and the FILE argument must appear somewhere in it.
    EXPECT_TRUE (usage.startsWith ("Usage: audio-corvane "));

    for (const auto* option : { "--help", "-h", "--version", "--new-instance", "--session NAME", "config-NAME.xml", "FILE.corvane" })
        EXPECT_TRUE (usage.contains (option)) << option;
}
} // namespace
