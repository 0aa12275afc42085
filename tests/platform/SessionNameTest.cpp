/*
 * Tests the session-name rules. isValid accepts 1 to 32 ASCII letters, digits, underscores or
 * dashes, a leading dash included, and refuses all else. The default session's file is config.xml,
 * and session X's file is config-X.xml.
 */
#include "platform/SessionName.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct NameCase
{
    const char* name;
    juce::String text;
    bool valid;

    friend void PrintTo (const NameCase& c, std::ostream* os) { *os << c.name; }
};

class SessionNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P (SessionNames, AreOneToThirtyTwoLettersDigitsUnderscoresOrDashes)
{
    EXPECT_EQ (SessionName::isValid (GetParam().text), GetParam().valid) << GetParam().text;
}

// Each refused case breaks one rule: length, a character outside the set, or non-ASCII bytes.
INSTANTIATE_TEST_SUITE_P (
    Names,
    SessionNames,
    ::testing::Values (NameCase { "OneLetter", "A", true },
                       NameCase { "EveryKindOfCharacter", "Studio_B-2", true },
                       NameCase { "ThirtyTwo", juce::String::repeatedString ("x", 32), true },
                       NameCase { "LeadingDash", "-a", true },
                       NameCase { "Empty", "", false },
                       NameCase { "ThirtyThree", juce::String::repeatedString ("x", 33), false },
                       NameCase { "Space", "a b", false },
                       NameCase { "Dot", "a.b", false },
                       NameCase { "UpALevel", "..", false },
                       NameCase { "Slash", "a/b", false },
                       NameCase { "NonAscii", juce::String::fromUTF8 ("B\xc3\xbchne"), false },
                       NameCase { "LineBreak", "a\nb", false }),
    CaseName {});

TEST (SessionName, ChoosesTheSessionFileAndDefaultNamesTheDefaultSession)
{
    // Relies on no name having been set earlier in this process, since the name is process-wide.
    EXPECT_TRUE (SessionName::isDefault());
    EXPECT_EQ (SessionName::get(), "default");
    EXPECT_EQ (SessionName::getSessionFileName(), "config.xml");

    SessionName::set ("A");
    EXPECT_FALSE (SessionName::isDefault());
    EXPECT_EQ (SessionName::getSessionFileName(), "config-A.xml");

    // Setting "default" by name makes it the default session again, with config.xml as its file.
    SessionName::set ("default");
    EXPECT_TRUE (SessionName::isDefault());
    EXPECT_EQ (SessionName::getSessionFileName(), "config.xml");
}
} // namespace
