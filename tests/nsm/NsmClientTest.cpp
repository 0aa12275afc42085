/*
 * Runs NsmClient against a fake session manager on a loopback UDP socket, using the app's OSC
 * datagram codec for both directions. The fixture plays the announce handshake while the client
 * waits on a second thread. It then wires the client's open and save hooks to a SessionKeeper the
 * way the app does, so the managed folder and JACK name are set before any state is read. Tests
 * drive open, save, show and hide from the manager's side and check each reply, the dirty and
 * clean reports, and what lands on disk.
 */
#include "nsm/NsmClient.h"
#include "app/ManagedSessionHooks.h"
#include "audio/JackClientName.h"
#include "config/SessionKeeper.h"
#include "platform/SessionName.h"
#include "remote/osc/OSCDatagramCodec.h"
#include "support/LogCapture.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>

namespace
{
/** The manager's side on loopback: what the client sent, in order, and replies
    from the manager's own socket. */
struct FakeManager
{
    juce::DatagramSocket socket { false };
    int port = 0;
    juce::String clientAddress;
    int clientPort = 0;

    FakeManager()
    {
        // Port 0 lets the system pick a free port, which the client is then pointed at.
        socket.bindToPort (0, "127.0.0.1");
        port = socket.getBoundPort();
    }

    /** The next message from the client, waited for while the app's loop runs. */
    RemoteMessage next (int timeoutMs = 5000)
    {
        RemoteMessage found;
        // Polls without blocking while the loop runs. Each read records the sender in
        // clientAddress and clientPort, which send replies to, so send needs an earlier next. Only
        // the first message of a decoded datagram is kept.
        const auto got = pumpUntil ([&]
                                    {
                                        if (socket.waitUntilReady (true, 0) != 1)
                                            return false;

                                        char buffer[4096];
                                        const auto size = socket.read (buffer, sizeof (buffer), false, clientAddress, clientPort);
                                        std::vector<RemoteMessage> messages;

                                        if (size <= 0 || ! OSCDatagramCodec::decode (buffer, (size_t) size, messages) || messages.empty())
                                            return false;

                                        found = messages.front();
                                        return true; },
                                    timeoutMs);
        // On timeout the test fails and a default-constructed message is returned.
        EXPECT_TRUE (got) << "the client sent nothing";
        return found;
    }

    void send (const juce::String& address, std::vector<RemoteArgument> arguments)
    {
        const auto datagram = OSCDatagramCodec::encode ({ address, std::move (arguments) });
        socket.write (clientAddress, clientPort, datagram.getData(), (int) datagram.getSize());
    }

    void open (const juce::File& folder)
    {
        // The third argument is the client id. It also names the folder sessionFolder returns and
        // becomes the JACK name checked after the open.
        send ("/nsm/client/open", { RemoteArgument::string (folder.getFullPathName()), RemoteArgument::string ("Song"), RemoteArgument::string ("AudioCorvane.nTEST") });
    }
};

std::string describe (const RemoteMessage& m)
{
    // For example, an open reply reads "/reply /nsm/client/open Opened". Any argument not of type
    // 's' is printed from its integer field.
    auto text = m.address;

    for (const auto& a : m.arguments)
        text << " " << (a.type == 's' ? a.text : juce::String (a.integer));

    return text.toStdString();
}

/** A client announced to the fake manager, and a keeper of the state it opens, as
    the app connects them. */
class ManagedClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // announce blocks until it gets a reply, so it runs on another thread while this one plays
        // the manager and answers.
        auto answer = std::async (std::launch::async, [this]
                                  { return client.announce ("/usr/bin/audio-corvane", 4242, 5000); });
        const auto announce = manager.next();
        // The 4242 passed to announce comes back as the last argument.
        EXPECT_EQ ("/nsm/server/announce AudioCorvane :optional-gui:dirty: /usr/bin/audio-corvane 1 1 4242", describe (announce));
        manager.send ("/reply", { RemoteArgument::string ("/nsm/server/announce"), RemoteArgument::string ("hello"), RemoteArgument::string ("Fake Manager"), RemoteArgument::string (":server-control:") });
        ASSERT_EQ (NsmClient::Announced::accepted, answer.get());
        // Right after being accepted, the client reports its GUI as hidden.
        EXPECT_EQ ("/nsm/client/gui_is_hidden", describe (manager.next()));

        client.onOpen = [this] (const juce::String& path, const juce::String&, const juce::String& clientId)
        {
            // What the app does at open: only then the folder and the JACK name exist.
            SessionName::setManagedFolder (juce::File (path));
            JackClientName::setGiven (clientId);
            keeper = std::make_unique<SessionKeeper> (config);
            keeper->onDirtyChanged = [this] (bool dirty)
            { client.reportDirty (dirty); };
            const auto restored = keeper->restore();
            keeper->startAutosave();
            return ManagedSessionHooks::answerOpen (restored);
        };
        client.onSave = [this]
        { return keeper->saveNow(); };
        client.startListening();
    }

    void TearDown() override
    {
        // The managed folder and given JACK name are set through static calls, so they are cleared
        // here for the next test.
        keeper.reset();
        SessionName::setManagedFolder ({});
        JackClientName::setGiven ({});
    }

    juce::File sessionFolder() const { return temp.get().getChildFile ("AudioCorvane.nTEST"); }

    TempHome home;
    TempFolder temp;
    FakeManager manager;
    // Built from manager.port, so manager must stay declared above client.
    NsmClient client { NsmUrl { "127.0.0.1", manager.port } };
    AppConfig config;
    std::unique_ptr<SessionKeeper> keeper;
};

TEST_F (ManagedClient, NothingIsOpenedBeforeTheOpenAndMessagesFromOthersAreIgnored)
{
    // Runs the loop for a while first, so an open arriving too early would have shown up.
    pumpMessages (200);
    EXPECT_EQ (nullptr, keeper);
    EXPECT_FALSE (JackClientName::isGiven());
    EXPECT_EQ (juce::String ("AudioCorvane"), JackClientName::forDevice());

    // Anyone else on this host is not the manager.
    FakeManager stranger;
    stranger.clientAddress = manager.clientAddress;
    stranger.clientPort = manager.clientPort;
    stranger.open (sessionFolder());
    pumpMessages (300);
    EXPECT_EQ (nullptr, keeper);

    manager.send ("/nsm/client/save", {});
    // Error -6 answers a save sent before any open.
    EXPECT_EQ ("/error /nsm/client/save -6 nothing is open yet", describe (manager.next()));

    manager.open (sessionFolder());
    EXPECT_EQ ("/reply /nsm/client/open Opened", describe (manager.next()));
    // After the open, the JACK names come from the client id, with /scan appended for the scan
    // client.
    EXPECT_EQ (juce::String ("AudioCorvane.nTEST"), JackClientName::forDevice());
    EXPECT_EQ (juce::String ("AudioCorvane.nTEST/scan"), JackClientName::forScan());
    EXPECT_TRUE (client.managerCanSaveSession());
}

struct OpenCase
{
    const char* name;
    /** The folder's config.xml; nullptr for no folder at all. */
    const char* file;
    const char* reply;
    int pair;

    friend void PrintTo (const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class OpenFolders : public ManagedClient
    , public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P (OpenFolders, AnswerAndRestore)
{
    const auto& c = GetParam();

    // A null file leaves no folder at all.
    if (c.file != nullptr)
    {
        ASSERT_TRUE (sessionFolder().createDirectory());
        ASSERT_TRUE (sessionFolder().getChildFile ("config.xml").replaceWithText (c.file));
    }

    manager.open (sessionFolder());
    EXPECT_EQ (c.reply, describe (manager.next()));
    // outputPair shows what was restored: 3 from the file, 0 when the file is missing or
    // unreadable.
    EXPECT_EQ (c.pair, config.setup.outputPair);

    // The global session is neither read nor written.
    const auto global = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Audio Corvane/config.xml");
    EXPECT_FALSE (global.exists());

    // Only for an unreadable file: the original is gone, and exactly one renamed copy matching
    // config.xml.unreadable-* stays in the folder.
    if (c.file != nullptr && juce::String (c.reply).startsWith ("/error"))
    {
        EXPECT_FALSE (sessionFolder().getChildFile ("config.xml").exists());
        EXPECT_EQ (1, sessionFolder().findChildFiles (juce::File::findFiles, false, "config.xml.unreadable-*").size());
    }
}

INSTANTIATE_TEST_SUITE_P (NsmClient, OpenFolders, ::testing::Values (OpenCase { "existing", R"(<AudioCorvaneConfig version="1" selectedOutputPair="3"/>)", "/reply /nsm/client/open Opened", 3 }, OpenCase { "missing", nullptr, "/reply /nsm/client/open Opened", 0 }, OpenCase { "unreadable", "<AudioCorvaneConfig selectedOutputPair=", "/error /nsm/client/open -9 config.xml could not be read; it was kept aside and defaults are used", 0 }), [] (const ::testing::TestParamInfo<OpenCase>& param)
                          { return std::string (param.param.name); });

TEST_F (ManagedClient, ChangesAreDirtyUntilTheManagerSavesAndAQuitWritesNothing)
{
    LogCapture log;
    manager.open (sessionFolder());
    ASSERT_EQ ("/reply /nsm/client/open Opened", describe (manager.next()));
    // Waits until the keeper takes the opened state as its saved baseline, so the change below is
    // the first difference.
    ASSERT_TRUE (pumpUntil ([&]
                            { return log.contains ("Session manager: the state as opened is taken as saved"); }));

    // A change: reported once, not at every tick, and nothing is written by itself.
    config.setup.outputPair = 2;
    // Allows up to 4 seconds for the first report. The 2.5 seconds that follow, with nothing
    // waiting on the socket, show it was not repeated.
    EXPECT_EQ ("/nsm/client/is_dirty", describe (manager.next (4000)));
    pumpMessages (2500);
    EXPECT_EQ (0, manager.socket.waitUntilReady (true, 0)) << "dirty was reported again";

    // With the file deleted first, its content afterwards can only come from this save.
    sessionFolder().getChildFile ("config.xml").deleteFile();
    manager.send ("/nsm/client/save", {});
    EXPECT_EQ ("/reply /nsm/client/save Saved", describe (manager.next()));
    // The reply comes first, then the clean report.
    EXPECT_EQ ("/nsm/client/is_clean", describe (manager.next()));
    const auto saved = sessionFolder().getChildFile ("config.xml");
    EXPECT_TRUE (saved.loadFileAsString().contains ("selectedOutputPair=\"2\""));
    struct stat info
    {
    };
    ASSERT_EQ (0, ::stat (saved.getFullPathName().toRawUTF8(), &info));
    // Only the owner may read and write the saved file.
    EXPECT_EQ (0600, info.st_mode & 0777);

    // Unsaved at quit: left to the manager (an abort must not save).
    config.setup.outputPair = 1;
    EXPECT_EQ ("/nsm/client/is_dirty", describe (manager.next (4000)));
    // save returns true, yet the file still holds pair 2.
    EXPECT_TRUE (keeper->save());
    EXPECT_TRUE (saved.loadFileAsString().contains ("selectedOutputPair=\"2\""));

    // Back as saved: clean again without a save.
    config.setup.outputPair = 2;
    // Setting the value back to what was saved reports clean without any save.
    EXPECT_EQ ("/nsm/client/is_clean", describe (manager.next (4000)));
}

TEST_F (ManagedClient, ShowAndHideReachTheAppAndItsStateIsReported)
{
    int shows = 0, hides = 0;
    // Each callback counts its call and reports the new state, which the manager receives as
    // gui_is_shown or gui_is_hidden.
    client.onShowGui = [&]
    { ++shows; client.reportGuiShown (true); };
    client.onHideGui = [&]
    { ++hides; client.reportGuiShown (false); };

    manager.open (sessionFolder());
    ASSERT_EQ ("/reply /nsm/client/open Opened", describe (manager.next()));
    manager.send ("/nsm/client/show_optional_gui", {});
    EXPECT_EQ ("/nsm/client/gui_is_shown", describe (manager.next()));
    manager.send ("/nsm/client/hide_optional_gui", {});
    EXPECT_EQ ("/nsm/client/gui_is_hidden", describe (manager.next()));
    EXPECT_EQ (1, shows);
    EXPECT_EQ (1, hides);

    // A second open would need a restart: refused, the first state kept.
    manager.open (temp.get().getChildFile ("Other"));
    // Error -8 refuses a second open, here into another folder.
    EXPECT_EQ ("/error /nsm/client/open -8 Audio Corvane opens one session per start", describe (manager.next()));
}

TEST (NsmClientAnnounce, RefusedOrUnansweredMeansAPlainStart)
{
    FakeManager manager;
    NsmClient refused { NsmUrl { "127.0.0.1", manager.port } };
    auto answer = std::async (std::launch::async, [&]
                              { return refused.announce ("audio-corvane", 1, 5000); });
    manager.next();
    // An /error answering the announce makes it refused, and its reason text is kept as the
    // problem.
    manager.send ("/error", { RemoteArgument::string ("/nsm/server/announce"), RemoteArgument::int32 (-2), RemoteArgument::string ("Incompatible API") });
    EXPECT_EQ (NsmClient::Announced::refused, answer.get());
    EXPECT_TRUE (refused.getProblem().contains ("Incompatible API"));

    NsmClient unanswered { NsmUrl { "127.0.0.1", manager.port } };
    // Nobody answers this time, so the short timeout runs out and announce returns noAnswer on
    // this thread.
    EXPECT_EQ (NsmClient::Announced::noAnswer, unanswered.announce ("audio-corvane", 1, 300));
}

TEST (NsmUrl, OnlyUdpUrlsWithAPort)
{
    const auto url = NsmUrl::parse ("osc.udp://vm:15432/");
    ASSERT_TRUE (url.has_value());
    EXPECT_EQ (juce::String ("vm"), url->host);
    EXPECT_EQ (15432, url->port);

    // Rejected in turn: a TCP scheme, no port, port 0, a port above 65535, an empty host and no
    // scheme at all.
    for (const auto* bad : { "osc.tcp://vm:15432/", "osc.udp://vm/", "osc.udp://vm:0/", "osc.udp://vm:99999/", "osc.udp://:1/", "vm:15432" })
        EXPECT_FALSE (NsmUrl::parse (bad).has_value()) << bad;
}
} // namespace
