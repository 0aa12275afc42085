/*
 * Checks that AppConfig writes its web remote settings into the XML as attributes placed right
 * after the OSC feedback port, and that reading them back restores every value, and that a file
 * written by writeTo can be read and written by its owner only.
 */
#include "config/AppConfig.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
TEST (WebRemoteSession, ItsFieldsFollowTheOSCFieldsAndComeBackAsWritten)
{
    AppConfig config;
    config.webRemoteEnabled = true;
    config.webRemotePort = 9081;
    // The PIN has a leading zero, so reading it back as anything but text would return "12345".
    config.webRemotePin = "012345";
    // Each token is "ab" or "cd" repeated 32 times, which makes 64 characters.
    config.webRemoteTokens = { juce::String::repeatedString ("ab", 32), juce::String::repeatedString ("cd", 32) };

    const auto document = config.toXml();
    juce::StringArray names;

    for (int i = 0; i < document->getNumAttributes(); ++i)
        names.add (document->getAttributeName (i));

    const auto after = names.indexOf ("oscFeedbackPort");
    ASSERT_GE (after, 0);
    // Attributes are compared by index, so this checks their order as well as their presence.
    EXPECT_EQ (names[after + 1], "webRemoteEnabled");
    EXPECT_EQ (names[after + 2], "webRemotePort");
    EXPECT_EQ (names[after + 3], "webRemotePin");

    AppConfig back;
    back.readFrom (*document);
    EXPECT_TRUE (back.webRemoteEnabled);
    EXPECT_EQ (back.webRemotePort, 9081);
    EXPECT_EQ (back.webRemotePin, "012345") << "a leading zero is kept";
    EXPECT_EQ (back.webRemoteTokens, config.webRemoteTokens);
}

TEST (WebRemoteSession, TheSessionFileWithThePinIsReadableByItsOwnerOnly)
{
    TempFolder folder;
    AppConfig config;
    config.webRemotePin = "123456";
    const auto file = folder.get().getChildFile ("config.xml");
    ASSERT_EQ (config.writeTo (file), "");

    struct stat info
    {
    };
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // Masking with 0777 keeps only the permission bits, and 0600 means read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ (info.st_mode & 0777, 0600);
}
} // namespace
