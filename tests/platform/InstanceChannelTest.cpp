#include "platform/InstanceChannel.h"
#include "support/CaseName.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <optional>

namespace
{
/** A fresh folder for the channel's socket and lock, and what the holder received. */
class InstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corvane-channel-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        folder = juce::File (pattern);
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** A claimed, listening holder that records what it is handed. */
    std::unique_ptr<InstanceChannel> makeHolder (uid_t allowedUser = ::geteuid())
    {
        auto holder = std::make_unique<InstanceChannel> (folder, allowedUser);
        EXPECT_EQ (holder->claim(), InstanceChannel::Claim::claimed) << holder->getProblem();
        holder->onHandOver = [this] (const juce::File& file)
        {
            received.push_back (file);
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        };
        holder->onRefusedPeer = [this] (uid_t user)
        { refusedUser = user; };
        holder->startListening();
        return holder;
    }

    /** Runs the message loop until `done` holds or two seconds passed. */
    template <typename Condition>
    bool pumpUntil (Condition done)
    {
        for (int i = 0; i < 200 && ! done(); ++i)
            pumpMessages (10);

        return done();
    }

    int fileMode (const juce::File& file) const
    {
        struct stat info
        {
        };
        return stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }

    juce::File folder;
    std::vector<juce::File> received;
    bool onMessageThread = true;
    std::optional<uid_t> refusedUser;
};

TEST_F (InstanceChannelTest, LaterStartsHandTheirFileOrNoneToTheHolderOnItsMessageThread)
{
    const auto holder = makeHolder();
    const juce::File gig ("/srv/shows/late set.corvane");

    InstanceChannel second (folder);
    EXPECT_EQ (second.claim(), InstanceChannel::Claim::heldElsewhere);
    EXPECT_TRUE (second.handOver (gig));
    EXPECT_EQ (InstanceChannel (folder).claimOrHandOver ({}), InstanceChannel::Outcome::handedOver);

    ASSERT_TRUE (pumpUntil ([this]
                            { return received.size() == 2; }));
    EXPECT_EQ (received[0], gig);
    EXPECT_EQ (received[1], juce::File());
    EXPECT_TRUE (onMessageThread);
}

TEST_F (InstanceChannelTest, SocketIsTheUsersAloneAndALooseFolderIsMadePrivate)
{
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);

    const auto holder = makeHolder();

    EXPECT_EQ (fileMode (holder->getSocketFile()), 0600);
    EXPECT_EQ (fileMode (folder), 0700);
    EXPECT_FALSE (holder->replacedStaleSocket());
}

TEST_F (InstanceChannelTest, SocketLeftByACrashedHolderIsReplaced)
{
    // What a killed holder leaves: its socket file, bound but with nobody listening,
    // and an unlocked lock file.
    const auto socketFile = InstanceChannel (folder).getSocketFile();
    const int dead = socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, socketFile.getFullPathName().toRawUTF8());
    ASSERT_EQ (bind (dead, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    close (dead);
    ASSERT_TRUE (folder.getChildFile ("audio-corvane.lock").create());

    InstanceChannel next (folder);
    ASSERT_EQ (next.claimOrHandOver ({}), InstanceChannel::Outcome::claimed) << next.getProblem();
    EXPECT_TRUE (next.replacedStaleSocket());
    next.onHandOver = [this] (const juce::File& file)
    { received.push_back (file); };
    next.startListening();

    EXPECT_TRUE (InstanceChannel (folder).handOver (juce::File ("/a.corvane")));
    EXPECT_TRUE (pumpUntil ([this]
                            { return received.size() == 1; }));
}

TEST_F (InstanceChannelTest, AHolderThatQuitTakesItsSocketAlongAndTheNextStartHolds)
{
    makeHolder().reset();

    EXPECT_FALSE (InstanceChannel (folder).getSocketFile().exists());

    InstanceChannel next (folder);
    EXPECT_EQ (next.claimOrHandOver ({}), InstanceChannel::Outcome::claimed);
    EXPECT_FALSE (next.replacedStaleSocket());
}

struct MessageCase
{
    const char* name;
    std::string bytes;

    friend void PrintTo (const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class InstanceChannelMessages : public InstanceChannelTest
    , public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P (InstanceChannelMessages, AreDroppedUnansweredUnlessAWholeFullPath)
{
    const auto holder = makeHolder();
    const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, holder->getSocketFile().getFullPathName().toRawUTF8());
    ASSERT_EQ (connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    const auto& bytes = GetParam().bytes;
    ASSERT_EQ (send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t) bytes.size());
    shutdown (fd, SHUT_WR);

    char answer[8] {};
    EXPECT_LE (recv (fd, answer, sizeof (answer), 0), 0);
    close (fd);

    pumpMessages (100);
    EXPECT_TRUE (received.empty());
}

INSTANTIATE_TEST_SUITE_P (Messages,
                          InstanceChannelMessages,
                          ::testing::Values (MessageCase { "Nothing", "" },
                                             MessageCase { "CutBeforeItsEnd", "/srv/a.corvane" },
                                             MessageCase { "RelativePath", "gigs/a.corvane\n" },
                                             MessageCase { "Oversized", "/" + std::string (20000, 'x') + "\n" }),
                          CaseName {});

//==============================================================================
struct PeerCase
{
    const char* name;
    bool holderExpectsAnotherUser;
    bool startExpectsAnotherUser;

    friend void PrintTo (const PeerCase& c, std::ostream* os) { *os << c.name; }
};

class InstanceChannelPeers : public InstanceChannelTest
    , public ::testing::WithParamInterface<PeerCase>
{
};

// Another user is played by expecting a user id other than ours on one end.
TEST_P (InstanceChannelPeers, NothingPassesBetweenDifferentUsers)
{
    const auto& c = GetParam();
    const auto other = ::geteuid() + 1;
    const auto holder = makeHolder (c.holderExpectsAnotherUser ? other : ::geteuid());

    InstanceChannel start (folder, c.startExpectsAnotherUser ? other : ::geteuid());
    EXPECT_FALSE (start.handOver (juce::File ("/a.corvane")));
    EXPECT_EQ (start.claimOrHandOver (juce::File ("/a.corvane")), InstanceChannel::Outcome::noAnswer);

    pumpMessages (100);
    EXPECT_TRUE (received.empty());

    if (c.holderExpectsAnotherUser)
        EXPECT_EQ (refusedUser, std::optional<uid_t> (::geteuid()));
    else
        EXPECT_FALSE (refusedUser.has_value());
}

INSTANTIATE_TEST_SUITE_P (Users,
                          InstanceChannelPeers,
                          ::testing::Values (PeerCase { "HolderTurnsAwayAnotherUsersStart", true, false },
                                             PeerCase { "StartSendsNothingToAnotherUsersHolder", false, true }),
                          CaseName {});

//==============================================================================
TEST_F (InstanceChannelTest, AFolderThatIsALinkOrAnotherUsersIsNotUsed)
{
    const auto link = folder.getSiblingFile (folder.getFileName() + "-link");
    ASSERT_TRUE (folder.createSymbolicLink (link, true));
    InstanceChannel throughLink (link);
    EXPECT_EQ (throughLink.claim(), InstanceChannel::Claim::unavailable);
    EXPECT_TRUE (throughLink.getProblem().contains ("not a folder of this user"));
    link.deleteFile();

    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";

    ASSERT_EQ (chown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    EXPECT_EQ (InstanceChannel (folder).claim(), InstanceChannel::Claim::unavailable);
    EXPECT_FALSE (InstanceChannel (folder).getSocketFile().exists());
}

struct FolderCase
{
    const char* name;
    const char* runtimeDir; // nullptr: unset
    bool usesRuntimeDir;

    friend void PrintTo (const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class InstanceChannelFolder : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P (InstanceChannelFolder, IsTheSessionsRuntimeFolderOrAPrivateOneInTmp)
{
    const auto& c = GetParam();
    const auto* saved = std::getenv ("XDG_RUNTIME_DIR");
    const std::optional<std::string> previous = saved != nullptr ? std::optional<std::string> (saved) : std::nullopt;

    if (c.runtimeDir != nullptr)
        setenv ("XDG_RUNTIME_DIR", c.runtimeDir, 1);
    else
        unsetenv ("XDG_RUNTIME_DIR");

    const auto chosen = InstanceChannel::getDefaultFolder();

    if (previous)
        setenv ("XDG_RUNTIME_DIR", previous->c_str(), 1);
    else
        unsetenv ("XDG_RUNTIME_DIR");

    const auto expected = c.usesRuntimeDir ? juce::File (c.runtimeDir)
                                           : juce::File ("/tmp/audio-corvane-" + juce::String ((int) ::geteuid()));
    EXPECT_EQ (chosen, expected);
}

INSTANTIATE_TEST_SUITE_P (Sessions,
                          InstanceChannelFolder,
                          ::testing::Values (FolderCase { "RuntimeDirSet", "/run/user/1000", true },
                                             FolderCase { "RuntimeDirUnset", nullptr, false },
                                             FolderCase { "RuntimeDirEmpty", "", false },
                                             FolderCase { "RuntimeDirRelative", "run/user", false }),
                          CaseName {});
} // namespace
