/*
 * Tests the single-instance channel: one start claims a per-session socket and lock in a private
 * folder and listens, and later starts hand their file path to it and read back its answer. The
 * fixture builds a holder whose onHandOver records each file and returns holderAnswer.
 * handOverFromAnotherStart runs the later start on a worker thread while this thread pumps
 * messages, so the holder's callback can run here. Other cases write raw bytes to the socket to
 * see what the listener drops, play another user by expecting a different uid, and plant stale or
 * unsafe files to check that claiming refuses or replaces them.
 */
#include "platform/InstanceChannel.h"
#include "platform/SessionName.h"
#include "support/CaseName.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>

#include <linux/sockios.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>

namespace
{
/** A fresh folder for the channel's socket and lock, and what the holder received. */
class InstanceChannelTest : public ::testing::Test
{
protected:
    /** A claimed, listening holder that records what it is handed. */
    std::unique_ptr<InstanceChannel> makeHolder (uid_t allowedUser = ::geteuid(), int answerWaitMs = 10000)
    {
        // The second argument is the user whose starts the holder accepts; it defaults to ours, so
        // a start made in this process is let in.
        auto holder = std::make_unique<InstanceChannel> (folder, allowedUser);
        // Bounds how long the holder waits for its message thread to answer a hand-over; the
        // busy-thread test lowers it to 300 so its start fails quickly.
        holder->answerWaitMs = answerWaitMs;
        // EXPECT, not ASSERT, because gtest's ASSERT cannot return from a function that returns a
        // value; a failed claim is reported with its problem and the test goes on.
        EXPECT_EQ (holder->claim(), InstanceChannel::Claim::claimed) << holder->getProblem();
        // Both callbacks are set before startListening, so they are in place for the first
        // connection the listener accepts.
        holder->onHandOver = [this] (const juce::File& file)
        {
            received.push_back (file);
            // Only ever goes from true to false, so a single call off the message thread fails the
            // check in the first test.
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            // An empty answer tells the start the file was opened; any other text comes back to
            // the start as its problem.
            return holderAnswer;
        };
        // Keeps the uid of the peer the holder turned away; the peer tests compare it with our own
        // uid.
        holder->onRefusedPeer = [this] (uid_t user)
        { refusedUser = user; };
        holder->startListening();
        return holder;
    }

    // One later start's result: whether the holder opened the file, and otherwise the problem text
    // that start's channel reports.
    struct HandOver
    {
        bool opened;
        juce::String problem;
    };

    /** A later start's hand-over, made on a thread of its own while this (message)
        thread runs the loop, as a start in another process would be. */
    HandOver handOverFromAnotherStart (const juce::File& file)
    {
        // launch::async forces a new thread, so the start blocks there while this thread keeps
        // dispatching; running handOver here instead leaves the holder's message thread unable to
        // answer, as the busy-thread test shows.
        auto start = std::async (std::launch::async, [this, file]
                                 {
                                     // A fresh channel for each call, as a separate start would
                                     // make; it lives only for this one hand-over.
                                     InstanceChannel channel (folder);
                                     const auto opened = channel.handOver (file);
                                     return HandOver { opened, channel.getProblem() }; });

        // Polls the future without blocking and pumps about 10 ms of messages per round, so the
        // holder's onHandOver runs on this thread between polls.
        while (start.wait_for (std::chrono::milliseconds (0)) != std::future_status::ready)
            pumpMessages (10);

        return start.get();
    }

    // Permission bits of the file, or -1 when stat fails; stat follows links, unlike lstat in
    // modeOf in the runtime-folder tests.
    int fileMode (const juce::File& file) const
    {
        struct stat info
        {
        };
        return stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }

    // TempFolder owns the folder for the fixture's life; folder is a reference into it, so
    // temporary must be declared first, since members are set up in declaration order.
    const TempFolder temporary;
    const juce::File& folder = temporary.get();
    /** What the holder answers a hand-over: nothing once it opened the file. */
    juce::String holderAnswer;
    std::vector<juce::File> received;
    bool onMessageThread = true;
    std::optional<uid_t> refusedUser;
};

TEST_F (InstanceChannelTest, LaterStartsHandTheirFileOrNoneToTheHolderOnItsMessageThread)
{
    const auto holder = makeHolder();
    const juce::File gig ("/srv/shows/late set.corvane");

    // While the holder holds the lock, a second claim in the same folder reports heldElsewhere and
    // does not take over.
    EXPECT_EQ (InstanceChannel (folder).claim(), InstanceChannel::Claim::heldElsewhere);
    EXPECT_TRUE (handOverFromAnotherStart (gig).opened);
    // An empty File is handed over too and arrives as an empty File, for a start that has no file
    // to open.
    EXPECT_TRUE (handOverFromAnotherStart ({}).opened);

    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0], gig);
    EXPECT_EQ (received[1], juce::File());
    EXPECT_TRUE (onMessageThread);
    // The socket file is readable and writable by its owner only.
    EXPECT_EQ (fileMode (holder->getSocketFile()), 0600);
    // A fresh folder had no old socket to replace.
    EXPECT_FALSE (holder->replacedStaleSocket());
}

TEST_F (InstanceChannelTest, TheHoldersReasonIsTheStartsAnswerCutToOneLineOfAtMostOneKilobyte)
{
    const auto holder = makeHolder();

    // An answer of one short line comes back to the start unchanged.
    holderAnswer = "/srv/a.corvane is not readable XML";
    auto handOver = handOverFromAnotherStart (juce::File ("/srv/a.corvane"));
    EXPECT_FALSE (handOver.opened);
    EXPECT_EQ (handOver.problem, holderAnswer);

    // Two-byte characters from the start, so that the cut falls inside one.
    holderAnswer = juce::String::fromUTF8 ("first line\n") + juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 1000);
    // This answer is 11 bytes of "first line\n" followed by 2000 bytes of two-byte characters,
    // well over the limit.
    handOver = handOverFromAnotherStart (juce::File ("/srv/b.corvane"));
    EXPECT_FALSE (handOver.opened);
    // The answer's line break arrives as a space: the text starts "first line " and holds no
    // newline.
    EXPECT_TRUE (handOver.problem.startsWith ("first line ")) << handOver.problem;
    EXPECT_FALSE (handOver.problem.containsChar ('\n'));
    // The limit counts "error: " and a closing newline with the text, 8 bytes, toward 1024. So the
    // text is at most 1016 bytes; after the 11 bytes of "first line ", 1005 remain, which is odd,
    // so the half character is dropped and 502 characters (1004 bytes) make the text 1015 bytes,
    // meeting the lower bound of 1023 below.
    EXPECT_LE (handOver.problem.getNumBytesAsUTF8() + std::strlen ("error: \n"), 1024u);
    EXPECT_GE (handOver.problem.getNumBytesAsUTF8() + std::strlen ("error: \n"), 1023u);
    // Ending on a whole character shows the split character was dropped, not sent as a lone lead
    // byte.
    EXPECT_TRUE (handOver.problem.endsWith (juce::String::fromUTF8 ("\xc3\xa9")));

    InstanceChannel start (folder);
    // claimOrHandOver runs on a worker thread for the same reason as handOverFromAnotherStart; the
    // holder still answers with a problem, which claimOrHandOver reports as refused.
    auto outcome = std::async (std::launch::async, [&start]
                               { return start.claimOrHandOver (juce::File ("/srv/c.corvane")); });

    while (outcome.wait_for (std::chrono::milliseconds (0)) != std::future_status::ready)
        pumpMessages (10);

    EXPECT_EQ (outcome.get(), InstanceChannel::Outcome::refused);
}

TEST_F (InstanceChannelTest, AHolderWhoseMessageThreadIsBusyAnswersSoAndNeverOpensTheFileLater)
{
    // A 300 ms answer wait keeps this test short; the default in makeHolder is 10000 ms.
    const auto holder = makeHolder (::geteuid(), 300);

    // The hand-over is made from the holder's own message thread, which cannot run it.
    InstanceChannel start (folder);
    // handOver blocks this thread until the holder's 300 ms wait runs out and the holder answers
    // that it is busy.
    EXPECT_FALSE (start.handOver (juce::File ("/srv/a.corvane")));
    EXPECT_TRUE (start.getProblem().contains ("busy")) << start.getProblem();

    // Pumping now lets run anything left queued for the message thread; nothing may open the file,
    // so a start told busy never has its file opened as well.
    pumpMessages (200);
    EXPECT_TRUE (received.empty());
}

TEST_F (InstanceChannelTest, AHolderThatQuitsWhileAHandOverWaitsDoesNotWaitForIt)
{
    auto holder = makeHolder();

    // A start that sent its file and waits for the answer.
    const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, holder->getSocketFile().getFullPathName().toRawUTF8());
    ASSERT_EQ (connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    // A whole message is one absolute path ended by a newline; the message cases below show that
    // anything else gets no answer.
    const std::string message = "/srv/a.corvane\n";
    ASSERT_EQ (send (fd, message.data(), message.size(), MSG_NOSIGNAL), (ssize_t) message.size());
    // Shutting the write side tells the listener the message is complete, while the read side
    // stays open for an answer.
    shutdown (fd, SHUT_WR);

    // Once the listener read the message it waits for this thread, which does not run the loop.
    int unread = -1;

    // SIOCOUTQ gives the bytes still in this socket's send queue; zero means the listener has read
    // all of the message. At most 200 rounds of 10 ms, about two seconds.
    for (int i = 0; i < 200 && unread != 0; ++i)
    {
        ASSERT_EQ (ioctl (fd, SIOCOUTQ, &unread), 0);
        juce::Thread::sleep (10);
    }

    ASSERT_EQ (unread, 0);

    // Destroying the holder must take under two seconds, far below its 10000 ms answer wait, so it
    // does not sit out the wait for this unanswered hand-over.
    const auto before = juce::Time::getMillisecondCounter();
    holder.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - before, 2000u);

    char reply[8] {};
    // recv returning 0 is end of stream: the holder closed the connection without sending any
    // answer.
    EXPECT_EQ (recv (fd, reply, sizeof (reply), 0), 0);
    close (fd);
}

TEST_F (InstanceChannelTest, ALooseFolderIsNeitherUsedNorChanged)
{
    // Opens the folder to everyone; claim must then refuse it with a problem saying it is not
    // private.
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);

    InstanceChannel channel (folder);
    EXPECT_EQ (channel.claim(), InstanceChannel::Claim::unavailable);
    EXPECT_TRUE (channel.getProblem().contains ("not private")) << channel.getProblem();
    // The refusal leaves the folder's mode as it found it, neither tightened nor loosened.
    EXPECT_EQ (fileMode (folder), 0777);
    EXPECT_FALSE (channel.getSocketFile().exists());
}

TEST_F (InstanceChannelTest, EachSessionHasASocketOfItsOwnAndItsStartsReachOnlyIt)
{
    // SessionName is process-wide state; the name set before making a channel decides its socket
    // file, A.socket or default.socket in the same folder, as the getSocketFile checks show.
    SessionName::set ("A");
    const auto holderOfA = makeHolder();
    EXPECT_EQ (holderOfA->getSocketFile(), folder.getChildFile ("A.socket"));

    SessionName::set ("default");
    InstanceChannel holderOfDefault (folder);
    ASSERT_EQ (holderOfDefault.claim(), InstanceChannel::Claim::claimed);
    EXPECT_EQ (holderOfDefault.getSocketFile(), folder.getChildFile ("default.socket"));
    std::vector<juce::File> receivedByDefault;
    holderOfDefault.onHandOver = [&receivedByDefault] (const juce::File& file)
    {
        receivedByDefault.push_back (file);
        return juce::String();
    };
    holderOfDefault.startListening();

    // Switched back so that the start made inside handOverFromAnotherStart goes to the holder of
    // A, not to the holder of the default session.
    SessionName::set ("A");
    EXPECT_TRUE (handOverFromAnotherStart (juce::File ("/srv/a.corvane")).opened);
    SessionName::set ("default");
    EXPECT_TRUE (handOverFromAnotherStart (juce::File ("/srv/default.corvane")).opened);

    // Each holder received only the file from the start of its own session.
    EXPECT_EQ (received, std::vector<juce::File> { juce::File ("/srv/a.corvane") });
    EXPECT_EQ (receivedByDefault, std::vector<juce::File> { juce::File ("/srv/default.corvane") });
}

//==============================================================================
std::atomic<bool> handledOnTheAlternateStack { false };
// Written by the signal handler on the listener thread and read by the test thread, hence atomic.
std::atomic<bool> handled { false };

// With a null new stack, sigaltstack only reads the current one; SS_ONSTACK in its flags means
// this handler is running on the alternate stack.
void noteTheStack (int)
{
    stack_t current {};
    sigaltstack (nullptr, &current);
    handledOnTheAlternateStack = (current.ss_flags & SS_ONSTACK) != 0;
    // Set last, so once the test sees handled, the stack result is already stored.
    handled = true;
}

/** The kernel id of this process's thread of that name, or 0. */
pid_t threadNamed (const std::string& name)
{
    pid_t found = 0;

    // Each entry of /proc/self/task is the id of one thread; its comm file holds the thread name
    // and a newline, hence the trim. If several threads match, the last one read wins.
    if (auto* tasks = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (tasks))
            if (entry->d_name[0] != '.'
                && juce::File ("/proc/self/task/" + juce::String (entry->d_name) + "/comm").loadFileAsString().trim() == juce::String (name))
                found = (pid_t) std::atoi (entry->d_name);

        closedir (tasks);
    }

    return found;
}

TEST_F (InstanceChannelTest, TheListenerThreadHasAnAlternateSignalStack)
{
    const auto holder = makeHolder();

    struct sigaction action
    {
    };
    struct sigaction previous
    {
    };
    action.sa_handler = noteTheStack;
    sigemptyset (&action.sa_mask);
    // SA_ONSTACK runs the handler on the alternate stack of the receiving thread if it has one;
    // without one, the handler runs on the normal stack and the check fails.
    action.sa_flags = SA_ONSTACK;
    ASSERT_EQ (sigaction (SIGUSR2, &action, &previous), 0);

    pid_t listener = 0;

    // The listener may not have its name yet right after startListening, so this polls for up to
    // about two seconds.
    for (int i = 0; i < 200 && listener == 0; ++i)
        if ((listener = threadNamed ("corvane-channel")) == 0)
            juce::Thread::sleep (10);

    ASSERT_NE (listener, 0);
    // tgkill sends the signal to that one thread; a signal sent to the process could be taken by
    // any thread.
    ASSERT_EQ (syscall (SYS_tgkill, getpid(), listener, SIGUSR2), 0);

    for (int i = 0; i < 200 && ! handled; ++i)
        juce::Thread::sleep (10);

    // The previous handler is put back before the ASSERT, which would otherwise return and leave
    // this handler installed.
    sigaction (SIGUSR2, &previous, nullptr);
    ASSERT_TRUE (handled);
    EXPECT_TRUE (handledOnTheAlternateStack);
}

TEST_F (InstanceChannelTest, SocketLeftByACrashedHolderIsReplaced)
{
    // What a killed holder leaves: its socket file, bound but with nobody listening,
    // and an unlocked lock file.
    const auto socketFile = InstanceChannel (folder).getSocketFile();
    // Binding creates the socket file; closing it without ever listening leaves a file that no one
    // answers on.
    const int dead = socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, socketFile.getFullPathName().toRawUTF8());
    ASSERT_EQ (bind (dead, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    close (dead);
    // create() makes the lock file without locking it, as a killed holder would leave it.
    ASSERT_TRUE (InstanceChannel (folder).getLockFile().create());

    InstanceChannel next (folder);
    // Nobody answers on the old socket, so the start claims; replacedStaleSocket tells that it had
    // to replace the file.
    ASSERT_EQ (next.claimOrHandOver ({}), InstanceChannel::Outcome::claimed) << next.getProblem();
    EXPECT_TRUE (next.replacedStaleSocket());
    next.onHandOver = [this] (const juce::File& file)
    {
        received.push_back (file);
        return juce::String();
    };
    next.startListening();

    EXPECT_TRUE (handOverFromAnotherStart (juce::File ("/a.corvane")).opened);
    EXPECT_EQ (received.size(), 1u);
}

TEST_F (InstanceChannelTest, AHolderThatQuitTakesItsSocketAlongAndTheNextStartHolds)
{
    // Made and destroyed at once; its destruction removes the socket file.
    makeHolder().reset();

    EXPECT_FALSE (InstanceChannel (folder).getSocketFile().exists());

    InstanceChannel next (folder);
    EXPECT_EQ (next.claimOrHandOver ({}), InstanceChannel::Outcome::claimed);
    // Nothing stale was left to replace.
    EXPECT_FALSE (next.replacedStaleSocket());
}

struct MessageCase
{
    const char* name;
    std::string bytes;

    // gtest prints the parameter in its messages with PrintTo; printing only the name keeps the
    // 20000-byte case readable.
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
    // At most 0: the connection ended or failed without a single answer byte.
    EXPECT_LE (recv (fd, answer, sizeof (answer), 0), 0);
    close (fd);

    pumpMessages (100);
    EXPECT_TRUE (received.empty());
}

// No bytes at all, a path without its closing newline, a relative path, and 20002 bytes: each is
// dropped.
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
    // geteuid()+1 plays a user other than us.
    const auto other = ::geteuid() + 1;
    const auto holder = makeHolder (c.holderExpectsAnotherUser ? other : ::geteuid());

    InstanceChannel start (folder, c.startExpectsAnotherUser ? other : ::geteuid());
    // Nothing reaches the holder's message thread, so none needs to run here.
    EXPECT_FALSE (start.handOver (juce::File ("/a.corvane")));
    // claimOrHandOver gets no answer either and reports noAnswer, not refused.
    EXPECT_EQ (start.claimOrHandOver (juce::File ("/a.corvane")), InstanceChannel::Outcome::noAnswer);

    pumpMessages (100);
    EXPECT_TRUE (received.empty());

    // Only a holder that refuses calls onRefusedPeer, with the uid it saw, ours; when the start
    // refuses the holder, the holder records nothing.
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

    // Handing the folder to another user needs root, so a run without it stops after the link
    // check.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";

    ASSERT_EQ (chown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    // A folder owned by another user is refused, and no socket is made in it.
    EXPECT_EQ (InstanceChannel (folder).claim(), InstanceChannel::Claim::unavailable);
    EXPECT_FALSE (InstanceChannel (folder).getSocketFile().exists());
}

} // namespace
