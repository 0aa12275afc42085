/*
 * Tests the per-session lock. claim takes a lock file beside the session file, named after it with
 * .lock added, writes the holder's pid and a newline into it with mode 0600, and a later claim
 * reports inUse and the holder's pid. Destroying the holder releases the lock. The lock stays held
 * when the session file is replaced by a rename, and a link in place of the lock file makes claim
 * unavailable without touching what it points to.
 */
#include "platform/SessionLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
class SessionLockTest : public ::testing::Test
{
protected:
    const TempFolder temporary;
    const juce::File& folder = temporary.get();
    juce::File session;
};

TEST_F (SessionLockTest, ASecondClaimIsRefusedWithTheHoldersProcessUntilTheHolderLetsGo)
{
    session = folder.getChildFile ("config-A.xml");
    auto holder = std::make_unique<SessionLock> (session);
    ASSERT_EQ (holder->claim(), SessionLock::Claim::held) << holder->getProblem();

    const auto lockFile = folder.getChildFile ("config-A.xml.lock");
    EXPECT_EQ (holder->getLockFile(), lockFile);
    EXPECT_EQ (lockFile.loadFileAsString(), juce::String ((int) getpid()) + "\n");
    struct stat info
    {
    };
    ASSERT_EQ (stat (lockFile.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    SessionLock second (session);
    EXPECT_EQ (second.claim(), SessionLock::Claim::inUse);
    // getHolder gives the pid read from the lock; here it is our own process.
    EXPECT_EQ (second.getHolder(), getpid());

    holder.reset();
    // Once the holder is destroyed, a new lock on the same session is held at once.
    EXPECT_EQ (SessionLock (session).claim(), SessionLock::Claim::held);
}

TEST_F (SessionLockTest, TheSessionStaysHeldWhileItsFileIsReplacedByARename)
{
    session = folder.getChildFile ("config.xml");
    SessionLock holder (session);
    ASSERT_EQ (holder.claim(), SessionLock::Claim::held);

    // What every save does: a new file renamed over the old one.
    const auto written = folder.getChildFile ("config.xml.tmp");
    ASSERT_TRUE (written.replaceWithText ("<AudioCorvaneConfig/>"));
    // The rename replaces the session file but not the lock file beside it, so the session stays
    // held.
    ASSERT_TRUE (written.moveFileTo (session));

    EXPECT_EQ (SessionLock (session).claim(), SessionLock::Claim::inUse);
}

TEST_F (SessionLockTest, SessionsOfOtherNamesAreHeldApart)
{
    SessionLock a (folder.getChildFile ("config-A.xml"));
    SessionLock b (folder.getChildFile ("config-B.xml"));
    SessionLock byDefault (folder.getChildFile ("config.xml"));

    EXPECT_EQ (a.claim(), SessionLock::Claim::held);
    EXPECT_EQ (b.claim(), SessionLock::Claim::held);
    EXPECT_EQ (byDefault.claim(), SessionLock::Claim::held);
}

TEST_F (SessionLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed)
{
    session = folder.getChildFile ("config.xml");
    const auto elsewhere = folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.replaceWithText ("keep"));
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder.getChildFile ("config.xml.lock"), true));

    SessionLock lock (session);
    // The problem names the lock file, and the link's target keeps its contents.
    EXPECT_EQ (lock.claim(), SessionLock::Claim::unavailable);
    EXPECT_TRUE (lock.getProblem().contains ("config.xml.lock")) << lock.getProblem();
    EXPECT_EQ (elsewhere.loadFileAsString(), "keep");
}
} // namespace
