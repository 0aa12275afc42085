/*
 * Checks BundleInfo::readShortVersion against property lists written to a temporary .plist file.
 * It returns the string right after the CFBundleShortVersionString key in the first dict, and the
 * caller's fallback in each other case shown: no file, a directory, or text that is not XML. The
 * last test reads the Info.plist of the built bundle.
 */
#include "platform/BundleInfo.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct PlistCase
{
    const char* name;
    const char* content; // nullptr: no file at all
    const char* expected;

    friend void PrintTo (const PlistCase& c, std::ostream* os) { *os << c.name; }
};

class VersionLookup : public ::testing::TestWithParam<PlistCase>
{
protected:
    // The file is written only when a case has content, so NoFile looks up a path with nothing at
    // it.
    juce::TemporaryFile plist { ".plist" };
};

TEST_P (VersionLookup, ReadsTheShortVersionOfTheFirstDictOnly)
{
    const auto& c = GetParam();

    if (c.content != nullptr)
    {
        ASSERT_TRUE (plist.getFile().replaceWithText (c.content));
    }

    EXPECT_EQ (BundleInfo::readShortVersion (plist.getFile(), "0.0.0"), c.expected);
}

// The cases show where matching is strict. The dict tag matches in any case, but the key tag only
// in lower case. The value must be the element right after the key, and an intervening key or a
// key in a later dict gives the fallback.
INSTANTIATE_TEST_SUITE_P (
    Plists,
    VersionLookup,
    ::testing::Values (
        PlistCase { "Found",
                    "<plist><dict><key>CFBundleName</key><string>Audio Corvane</string>"
                    "<key>CFBundleShortVersionString</key><string>1.4.2</string></dict></plist>",
                    "1.4.2" },
        PlistCase { "DictTagInAnyCase", "<plist><DICT><key>CFBundleShortVersionString</key><string>2.0</string></DICT></plist>", "2.0" },
        PlistCase { "KeyFollowedByANonString",
                    "<plist><dict><key>CFBundleShortVersionString</key><integer>3</integer><string>9.9</string></dict></plist>",
                    "0.0.0" },
        PlistCase { "KeyOnlyInASecondDict",
                    "<plist><dict><key>CFBundleName</key><string>x</string></dict>"
                    "<dict><key>CFBundleShortVersionString</key><string>5.0</string></dict></plist>",
                    "0.0.0" },
        PlistCase { "AnotherKeyResetsTheSearch",
                    "<plist><dict><key>CFBundleShortVersionString</key><key>CFBundleVersion</key><string>7</string></dict></plist>",
                    "0.0.0" },
        PlistCase { "KeyTagIsCaseSensitive", "<plist><dict><KEY>CFBundleShortVersionString</KEY><string>6.0</string></dict></plist>", "0.0.0" },
        PlistCase { "NoDict", "<plist><array/></plist>", "0.0.0" },
        PlistCase { "NotXml", "this is not a property list", "0.0.0" },
        PlistCase { "NoFile", nullptr, "0.0.0" }),
    CaseName {});

TEST (VersionLookup, ADirectoryInPlaceOfTheFileGivesTheFallback)
{
    const auto folder = juce::File::createTempFile ("plist-folder");
    ASSERT_TRUE (folder.createDirectory());

    // A fallback other than "0.0.0" shows that the caller's value is what comes back.
    EXPECT_EQ (BundleInfo::readShortVersion (folder, "unknown"), "unknown");
    folder.deleteRecursively();
}

TEST (VersionLookup, TheBuiltBundleCarriesTheProjectVersionAndTheLogo)
{
    // The bundle path and expected version are compile-time definitions, so this checks the bundle
    // the build produced.
    const juce::File bundle (CORVANE_TEST_BUNDLE_DIR);

    EXPECT_EQ (BundleInfo::readShortVersion (bundle.getChildFile ("Contents/Info.plist"), "0.0.0"),
               CORVANE_TEST_PROJECT_VERSION);
    EXPECT_TRUE (bundle.getChildFile ("Contents/Resources/logo.png").existsAsFile());
}
} // namespace
