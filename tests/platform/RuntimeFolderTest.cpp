/*
 * Tests how the folder for runtime files is picked. prepare accepts a candidate only if it is a
 * real folder, owned by the given user and with mode 0700, makes it when missing, and otherwise
 * gives a problem; it never changes the mode of a folder that was already there. chooseAmong
 * returns the first candidate that is accepted, or an empty File. getCandidates lists the session
 * runtime folder when XDG_RUNTIME_DIR is an absolute path, then a per-user folder in /tmp, then
 * one in ~/.cache when that folder exists.
 */
#include "platform/RuntimeFolder.h"
#include "support/CaseName.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

namespace
{
// Uses lstat, so a link reports its own mode, 0777 on Linux, rather than its target's; -1 when
// nothing is there.
int modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
}

/** A fresh parent folder for the candidates. */
class RuntimeFolderTest : public ::testing::Test
{
protected:
    const TempFolder temporary;
    const juce::File& parent = temporary.get();
};

//==============================================================================
enum class Plant
{
    nothing,
    privateFolder,
    openFolder,
    groupFolder,
    // A link under the candidate's name that points to a private folder of ours; it is still
    // refused.
    linkToAPrivateFolder,
    plainFile
};

struct PlantCase
{
    const char* name;
    Plant planted;
    // Plays another user by passing geteuid()+1 as the expected owner.
    bool asAnotherUser;
    bool accepted;
    int modeAfter; // -1: nothing there

    friend void PrintTo (const PlantCase& c, std::ostream* os) { *os << c.name; }
};

class RuntimeFolderCandidate : public RuntimeFolderTest
    , public ::testing::WithParamInterface<PlantCase>
{
};

// Another user's folder is played by expecting a user id other than ours.
TEST_P (RuntimeFolderCandidate, IsUsedOnlyWhenPrivateToTheUserAndIsNeverLoosenedOrTightened)
{
    const auto& c = GetParam();
    const auto folder = parent.getChildFile ("audio-corvane-1000");
    const auto target = parent.getChildFile ("target");

    switch (c.planted)
    {
        case Plant::nothing: break;
        case Plant::privateFolder: ASSERT_EQ (mkdir (folder.getFullPathName().toRawUTF8(), 0700), 0); break;
        case Plant::openFolder:
        case Plant::groupFolder:
            ASSERT_EQ (mkdir (folder.getFullPathName().toRawUTF8(), 0700), 0);
            // mkdir's mode is cut by the umask and chmod's is not, so chmod sets the exact bits;
            // 0750 opens the folder to the group.
            ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), c.planted == Plant::openFolder ? 0777 : 0750), 0);
            break;
        case Plant::linkToAPrivateFolder:
            ASSERT_EQ (mkdir (target.getFullPathName().toRawUTF8(), 0700), 0);
            ASSERT_TRUE (target.createSymbolicLink (folder, true));
            break;
        case Plant::plainFile:
            ASSERT_TRUE (folder.replaceWithText ("x"));
            // Pins the file's mode to 0644 whatever the umask.
            ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0644), 0);
            break;
    }

    const auto user = c.asAnotherUser ? ::geteuid() + 1 : ::geteuid();
    juce::String problem;
    EXPECT_EQ (RuntimeFolder::prepare (folder, user, problem), c.accepted) << problem;
    // prepare's result and its problem agree: the problem is empty exactly when the folder is
    // accepted.
    EXPECT_EQ (c.accepted, problem.isEmpty()) << problem;
    // With a single candidate, chooseAmong returns it or an empty File, as prepare decided.
    EXPECT_EQ (RuntimeFolder::chooseAmong ({ folder }, user), c.accepted ? folder : juce::File());
    // A refused folder keeps its planted mode; a missing one is made with 0700.
    EXPECT_EQ (modeOf (folder), c.modeAfter);
}

// MadeButNotForAnotherUser: the missing folder is made, 0700 afterwards, yet refused, since it
// belongs to us and not to the expected user.
INSTANTIATE_TEST_SUITE_P (
    Planted,
    RuntimeFolderCandidate,
    ::testing::Values (PlantCase { "MissingIsMadePrivate", Plant::nothing, false, true, 0700 },
                       PlantCase { "PrivateAndOurs", Plant::privateFolder, false, true, 0700 },
                       PlantCase { "OpenToEveryone", Plant::openFolder, false, false, 0777 },
                       PlantCase { "OpenToTheGroup", Plant::groupFolder, false, false, 0750 },
                       PlantCase { "ALink", Plant::linkToAPrivateFolder, false, false, 0777 },
                       PlantCase { "AFile", Plant::plainFile, false, false, 0644 },
                       PlantCase { "AnotherUsers", Plant::privateFolder, true, false, 0700 },
                       PlantCase { "MadeButNotForAnotherUser", Plant::nothing, true, false, 0700 }),
    CaseName {});

TEST_F (RuntimeFolderTest, AFolderPreparedByAnotherUserIsPassedOverForTheNextCandidate)
{
    const auto planted = parent.getChildFile ("audio-corvane-1000");
    ASSERT_EQ (mkdir (planted.getFullPathName().toRawUTF8(), 0700), 0);
    // 0777 stands for a folder that is not private, though it is ours.
    ASSERT_EQ (chmod (planted.getFullPathName().toRawUTF8(), 0777), 0);
    const auto fallback = parent.getChildFile ("cache").getChildFile ("audio-corvane");
    // Only the fallback's parent exists; chooseAmong makes the fallback itself with mode 0700.
    ASSERT_TRUE (fallback.getParentDirectory().createDirectory());

    EXPECT_EQ (RuntimeFolder::chooseAmong ({ planted, fallback }, ::geteuid()), fallback);
    EXPECT_EQ (modeOf (fallback), 0700);
    // The refused candidate is left as it was.
    EXPECT_EQ (modeOf (planted), 0777);
}

//==============================================================================
struct EnvironmentCase
{
    const char* name;
    const char* runtimeDir; // nullptr: unset
    bool usesRuntimeDir;

    friend void PrintTo (const EnvironmentCase& c, std::ostream* os) { *os << c.name; }
};

class RuntimeFolderCandidates : public ::testing::TestWithParam<EnvironmentCase>
{
};

TEST_P (RuntimeFolderCandidates, AreAFolderOfOurOwnInTheSessionsRuntimeFolderThenTmpThenTheCache)
{
    const auto& c = GetParam();
    // setenv may invalidate the pointer getenv returned, so its value is copied first; it is put
    // back right after getCandidates, so later tests see the first environment.
    const auto* saved = std::getenv ("XDG_RUNTIME_DIR");
    const std::optional<std::string> previous = saved != nullptr ? std::optional<std::string> (saved) : std::nullopt;

    if (c.runtimeDir != nullptr)
        setenv ("XDG_RUNTIME_DIR", c.runtimeDir, 1);
    else
        unsetenv ("XDG_RUNTIME_DIR");

    // 1000 is the uid that the /tmp candidate's name carries, as expected below.
    const auto candidates = RuntimeFolder::getCandidates (1000);

    if (previous)
        setenv ("XDG_RUNTIME_DIR", previous->c_str(), 1);
    else
        unsetenv ("XDG_RUNTIME_DIR");

    juce::Array<juce::File> expected;

    if (c.usesRuntimeDir)
        expected.add (juce::File (c.runtimeDir).getChildFile ("audio-corvane"));

    expected.add (juce::File ("/tmp/audio-corvane-1000"));
    const auto cache = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");

    // The cache candidate is listed only when ~/.cache is a folder, so the expectation checks the
    // same.
    if (cache.isDirectory())
        expected.add (cache.getChildFile ("audio-corvane"));

    EXPECT_EQ (candidates, expected);
}

// An empty or relative XDG_RUNTIME_DIR is passed over just as if it were unset.
INSTANTIATE_TEST_SUITE_P (Sessions,
                          RuntimeFolderCandidates,
                          ::testing::Values (EnvironmentCase { "RuntimeDirSet", "/run/user/1000", true },
                                             EnvironmentCase { "RuntimeDirUnset", nullptr, false },
                                             EnvironmentCase { "RuntimeDirEmpty", "", false },
                                             EnvironmentCase { "RuntimeDirRelative", "run/user", false }),
                          CaseName {});

TEST_F (RuntimeFolderTest, TheSessionsRuntimeFolderKeepsItsMode)
{
    // The parent is 0755; chooseAmong must leave it so and make only our own folder, with 0700.
    ASSERT_EQ (chmod (parent.getFullPathName().toRawUTF8(), 0755), 0);
    const auto ours = parent.getChildFile ("audio-corvane");

    EXPECT_EQ (RuntimeFolder::chooseAmong ({ ours }, ::geteuid()), ours);
    EXPECT_EQ (modeOf (parent), 0755);
    EXPECT_EQ (modeOf (ours), 0700);
}
} // namespace
