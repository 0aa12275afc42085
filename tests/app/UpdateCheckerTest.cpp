/*
 * Tests the update check against a one-connection HTTP server on loopback. It covers parsing an
 * RSS appcast, comparing versions part by part, deciding which download links may be offered, and
 * turning each outcome into the title, message and page handed to onResult. The outcomes range
 * from a newer version to an unreachable, failing, stalled or oversized feed. runCheck serves one
 * body, starts a check and pumps messages until a result arrives or 5 s pass. It then stops the
 * checker and clears onResult, so no callback outlives the test.
 */
#include "app/UpdateChecker.h"
#include "platform/SafeXml.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The newest item is 1.10 by its short version string. The second item's version attribute, 120,
// would outrank it, so the expected result shows that a short version string is preferred when
// present.
const char* const feed = R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <item><enclosure url="https://example.invalid/0.9" sparkle:version="0.9.0"/></item>
    <item><enclosure url="https://example.invalid/1.2" sparkle:version="120" sparkle:shortVersionString="1.2.0"/></item>
    <item><enclosure url="https://example.invalid/1.10" sparkle:shortVersionString="1.10"/></item>
  </channel>
</rss>)";

TEST (UpdateFeed, TheNewestEnclosureWins)
{
    const auto newest = UpdateChecker::parseAppcast (feed);
    EXPECT_EQ (newest.version, "1.10");
    EXPECT_EQ (newest.downloadPage, "https://example.invalid/1.10");
    // Text that is not XML yields an empty version rather than throwing.
    EXPECT_TRUE (UpdateChecker::parseAppcast ("not xml").version.isEmpty());
}

TEST (UpdateFeed, VersionsCompareNumerically)
{
    // Parts are compared as numbers: 9 < 10, so 1.9 comes before 1.10.
    EXPECT_LT (UpdateChecker::compareVersions ("1.9", "1.10"), 0);
    // A trailing zero part changes nothing.
    EXPECT_EQ (UpdateChecker::compareVersions ("1.0", "1.0.0"), 0);
    // The first part that differs decides, whatever follows it.
    EXPECT_GT (UpdateChecker::compareVersions ("2", "1.99.99"), 0);
}

/** Serves one HTTP response on a loopback port; with a stall, sends only its first
    bytes and then keeps the connection open without a word until destroyed. */
struct OneShotServer : private juce::Thread
{
    // Takes the first port from 41000 upward that it can bind on loopback, then starts serving at
    // once; port holds the port that was tried last.
    explicit OneShotServer (juce::String bodyToServe, int statusToSend = 200, int bytesBeforeStall = -1)
        : juce::Thread ("feed server"), body (std::move (bodyToServe)), status (statusToSend), stallAfter (bytesBeforeStall)
    {
        for (port = 41000; port < 41100 && ! listener.createListener (port, "127.0.0.1"); ++port)
        {
        }
        startThread();
    }

    // The order matters: release is signalled so a stalled run() stops waiting, and the listener
    // is closed so a run() still waiting for a connection can return. Only then can stopThread end
    // the thread within its 2 s.
    ~OneShotServer() override
    {
        release.signal();
        listener.close();
        stopThread (2000);
    }

    void run() override
    {
        // Serves a single connection. A null result, such as after the listener is closed, ends
        // the thread.
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

        if (client == nullptr)
            return;

        // The accepted socket does not block: wait for the request, and for room to
        // write, or a close with the request unread resets the connection.
        char request[2048];
        client->waitUntilReady (true, 2000);
        // The request is read and ignored; its content never changes the response.
        client->read (request, sizeof (request), false);
        // The status line carries the given code with the fixed reason OK. Content-Length counts
        // the body's UTF-8 bytes, not its characters.
        const auto response = "HTTP/1.1 " + juce::String (status) + " OK\r\nContent-Type: application/xml\r\nContent-Length: "
                              + juce::String (body.getNumBytesAsUTF8()) + "\r\nConnection: close\r\n\r\n" + body;
        // With a stall, only the first stallAfter bytes go out, never more than the whole
        // response: 150 goes past the headers into the body, and 0 sends nothing.
        const auto length = stallAfter >= 0 ? juce::jmin (stallAfter, (int) response.getNumBytesAsUTF8()) : (int) response.getNumBytesAsUTF8();

        // Writes in chunks until length bytes are out, waiting up to 2 s for room before each one.
        // A failed wait or write ends the loop.
        for (int sent = 0, written = 0; sent < length && client->waitUntilReady (false, 2000) > 0; sent += written)
            if ((written = client->write (response.toRawUTF8() + sent, length - sent)) <= 0)
                break;

        // Holds the connection open without sending until the destructor signals release or 20 s
        // pass.
        if (stallAfter >= 0)
            release.wait (20000);
    }

    juce::StreamingSocket listener;
    juce::String body;
    int status;
    int stallAfter;
    juce::WaitableEvent release;
    int port = 0;
};

juce::String runCheck (const juce::String& body, const juce::String& currentVersion, int status = 200, int bytesBeforeStall = -1)
{
    OneShotServer server (body, status, bytesBeforeStall);
    juce::String result;
    UpdateChecker::getInstance().onResult = [&] (const juce::String& title, const juce::String& message, const juce::String& page)
    { result = title + " | " + message + " | " + page; };

    UpdateChecker::getInstance().checkForUpdates (juce::URL ("http://127.0.0.1:" + juce::String (server.port) + "/appcast.xml"), currentVersion);

    // Up to 100 rounds of 50 ms, 5 s in all, ending at the first result.
    for (int i = 0; i < 100 && result.isEmpty(); ++i)
        pumpMessages (50);

    // Stops the checker and clears the callback before the local result and the server go out of
    // scope, because the callback writes into this function's local.
    UpdateChecker::getInstance().stop();
    UpdateChecker::getInstance().onResult = nullptr;
    return result;
}

TEST (UpdateCheck, ANewerVersionOffersItsDownloadPage)
{
    // 1.10 is newer than 1.2.0 because 10 > 2 in the second part, so the download page comes with
    // the result.
    EXPECT_EQ (runCheck (feed, "1.2.0"), "Update Available | Audio Corvane 1.10 is available (you have 1.2.0). | https://example.invalid/1.10");
}

TEST (UpdateCheck, TheSameVersionIsUpToDate)
{
    // 1.10.0 equals the feed's 1.10, so no update is offered and the page is empty.
    EXPECT_EQ (runCheck (feed, "1.10.0"), "No Update Available | Audio Corvane 1.10.0 is up to date. | ");
}

TEST (UpdateCheck, AnOlderFeedIsUpToDateAndAMalformedOneFails)
{
    EXPECT_EQ (runCheck (feed, "2.0"), "No Update Available | Audio Corvane 2.0 is up to date. | ");
    // An item without an enclosure yields no version at all, which is a failed check rather than
    // up to date.
    EXPECT_EQ (runCheck ("<rss><channel><item/></channel></rss>", "1.0"), "Update Check Failed | The update feed lists no version. | ");
}

struct LinkCase
{
    const char* link;
    const char* feed;
    bool accepted;
};

// Only a web address goes on to the desktop's opener. Characters a shell acts on are
// no reason to refuse one: the opener hands the link on as one argument.
TEST (UpdateFeed, OnlyAPlainWebAddressIsADownloadLink)
{
    // The uppercase scheme and the shell characters pass. An http link is accepted only from an
    // http feed. Other schemes, a leading dash, a link with no host, whitespace and each of the
    // escaped byte sequences are refused.
    const LinkCase cases[] = {
        { "https://example.invalid/1.10", "https://feed.invalid/appcast.xml", true },
        { "HTTPS://example.invalid/$(touch${IFS}/tmp/x);`id`'\"", "https://feed.invalid/appcast.xml", true },
        { "http://example.invalid/1.10", "https://feed.invalid/appcast.xml", false },
        { "http://example.invalid/1.10", "http://feed.invalid/appcast.xml", true },
        { "file:///etc/passwd", "http://feed.invalid/appcast.xml", false },
        { "javascript:alert(1)", "https://feed.invalid/appcast.xml", false },
        { "-https://example.invalid/", "https://feed.invalid/appcast.xml", false },
        { "https://", "https://feed.invalid/appcast.xml", false },
        { "https:///etc/passwd", "https://feed.invalid/appcast.xml", false },
        { "https://example.invalid/a b", "https://feed.invalid/appcast.xml", false },
        { "https://example.invalid/a\tb", "https://feed.invalid/appcast.xml", false },
        { "https://example.invalid/a\nb", "https://feed.invalid/appcast.xml", false },
        { "https://example.invalid/a\x7f"
          "b",
          "https://feed.invalid/appcast.xml",
          false },
        { "https://example.invalid/a\xc2\x85", "https://feed.invalid/appcast.xml", false },
        { "https://example.invalid/a\xc2\xa0"
          "b",
          "https://feed.invalid/appcast.xml",
          false },
        { "https://example.invalid/a\xe2\x80\xae"
          "exe.html",
          "https://feed.invalid/appcast.xml",
          false },
        { "https://example.invalid/a\xe2\x80\xa8"
          "b",
          "https://feed.invalid/appcast.xml",
          false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UpdateChecker::isAcceptableDownloadLink (juce::String::fromUTF8 (c.link), c.feed), c.accepted) << c.link << " from " << c.feed;
}

// A newer version whose link cannot be opened safely is a failed check the user is
// told about, with no Download button; an older one's link does not matter.
TEST (UpdateCheck, ANewerVersionWithAnUnsafeLinkFails)
{
    // Replaces only the link of the 1.10 item, so that item stays the newest while its link
    // varies.
    const auto withLink = [] (const juce::String& link)
    { return juce::String (feed).replace ("https://example.invalid/1.10", link); };

    // The XML character reference in this link becomes a line break once parsed. The newest link
    // then holds whitespace, and the check fails with no page.
    EXPECT_EQ (runCheck (withLink ("https://example.invalid/new&#10;release"), "1.2.0"),
               "Update Check Failed | The update feed's download link is not a safe web address. | ");
    EXPECT_EQ (runCheck (withLink ("file:///etc/passwd"), "1.2.0"),
               "Update Check Failed | The update feed's download link is not a safe web address. | ");
    // With 2.0 installed, the newest item is older, so its link is never judged.
    EXPECT_EQ (runCheck (withLink ("file:///etc/passwd"), "2.0"), "No Update Available | Audio Corvane 2.0 is up to date. | ");
    // This feed is served over plain http, so an http link is as good as the feed.
    EXPECT_EQ (runCheck (withLink ("http://example.invalid/1.10"), "1.2.0"),
               "Update Available | Audio Corvane 1.10 is available (you have 1.2.0). | http://example.invalid/1.10");
}

TEST (UpdateCheck, AnUnreachableFeedSaysSo)
{
    juce::String result;
    UpdateChecker::getInstance().onResult = [&] (const juce::String& title, const juce::String& message, const juce::String&)
    { result = title + " | " + message; };
    // Points at port 1 on loopback, where the test starts no server.
    UpdateChecker::getInstance().checkForUpdates (juce::URL ("http://127.0.0.1:1/appcast.xml"), "1.0");

    for (int i = 0; i < 100 && result.isEmpty(); ++i)
        pumpMessages (50);

    UpdateChecker::getInstance().stop();
    UpdateChecker::getInstance().onResult = nullptr;
    EXPECT_EQ (result, "Update Check Failed | The update feed could not be reached.");
}

TEST (UpdateCheck, AFeedThatCannotBeReadSaysWhy)
{
    // startsWith, since the message may go on after the status.
    EXPECT_TRUE (runCheck ("missing", "1.0", 404).startsWith ("Update Check Failed | The update feed could not be reached (HTTP 404)."));
}

TEST (UpdateCheck, AFeedThatStopsSendingTimesOut)
{
    // A shorter timeout lets the stalled body fail in about a second. It is set back to 10 s
    // afterwards, since the checker is shared by every test.
    UpdateChecker::getInstance().timeoutMs = 1000;
    // Headers and the start of the body, then silence.
    EXPECT_EQ (runCheck (feed, "1.0", 200, 150), "Update Check Failed | The update feed did not answer in time. | ");
    UpdateChecker::getInstance().timeoutMs = 10000;
}

TEST (UpdateCheck, AFeedOverTheBoundIsRefused)
{
    // Pads the channel element with maxFeedBytes spaces, so the body is over the bound whatever
    // the rest of it adds.
    const auto huge = juce::String (feed).replace ("<channel>", "<channel>" + juce::String::repeatedString (" ", (int) SafeXml::maxFeedBytes));
    EXPECT_EQ (runCheck (huge, "1.0"), "Update Check Failed | The update feed is too large. | ");
}

TEST (UpdateCheck, ASecondCheckAndQuittingNeverWaitForAStalledRead)
{
    // With a stall of 0, the server accepts one connection and never sends a byte. Only one
    // connection is ever accepted, so the second check gets no answer either.
    OneShotServer silent (feed, 200, 0);
    const juce::URL url ("http://127.0.0.1:" + juce::String (silent.port) + "/appcast.xml");
    juce::StringArray results;
    UpdateChecker::getInstance().onResult = [&] (const juce::String& title, const juce::String&, const juce::String&)
    { results.add (title); };

    // Each call returns at once although the worker before it is stuck in its read;
    // the old checks used to wait up to 11 s here.
    const auto callTime = [] (const std::function<void()>& call)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        call();
        return juce::Time::getMillisecondCounterHiRes() - start;
    };
    auto& checker = UpdateChecker::getInstance();
    // Each call must return within 250 ms, although the workers started earlier are still blocked.
    EXPECT_LT (callTime ([&]
                         { checker.checkForUpdates (url, "1.0"); }),
               250.0);
    pumpMessages (300);
    EXPECT_LT (callTime ([&]
                         { checker.checkForUpdates (url, "1.0"); }),
               250.0);
    pumpMessages (300);
    EXPECT_LT (callTime ([&]
                         { checker.stop(); }),
               250.0);

    // Abandoned checks report nothing, also once their reads end.
    pumpMessages (1500);
    // A check replaced by a later one, or ended by stop(), must never reach onResult.
    EXPECT_TRUE (results.isEmpty()) << results.joinIntoString (", ");
    checker.onResult = nullptr;
}

// The menu's check reads the feed that the environment or the build names.
TEST (UpdateCheck, TheMenuCheckReadsTheFeedTheEnvironmentNames)
{
    // Replacing 1.10 also rewrites that item's link, so the page names 999.1, which is newer than
    // the current version.
    OneShotServer server (juce::String (feed).replace ("1.10", "999.1"));
    const auto url = "http://127.0.0.1:" + juce::String (server.port) + "/appcast.xml";
    ::setenv ("CORVANE_UPDATE_FEED_URL", url.toRawUTF8(), 1);
    // The environment's feed takes over from the build's. It is unset again below, so later tests
    // see the build's own feed.
    ASSERT_EQ (UpdateChecker::getFeedUrl(), url);

    juce::String result;
    UpdateChecker::getInstance().onResult = [&] (const juce::String& title, const juce::String&, const juce::String& page)
    { result = title + " | " + page; };
    // Without arguments, the checker reads the feed that getFeedUrl() names.
    UpdateChecker::getInstance().checkForUpdates();

    for (int i = 0; i < 100 && result.isEmpty(); ++i)
        pumpMessages (50);

    UpdateChecker::getInstance().stop();
    UpdateChecker::getInstance().onResult = nullptr;
    ::unsetenv ("CORVANE_UPDATE_FEED_URL");
    EXPECT_EQ (result, "Update Available | https://example.invalid/999.1");
}

TEST (UpdateCheck, WithoutAFeedTheBuildSaysSo)
{
    ::unsetenv ("CORVANE_UPDATE_FEED_URL");

    // Only a build without a feed can show it; CI builds one, and fails on a skip.
    if (UpdateChecker::getFeedUrl().isNotEmpty())
        GTEST_SKIP() << "this build reads the update feed " << UpdateChecker::getFeedUrl();

    juce::String result;
    UpdateChecker::getInstance().onResult = [&] (const juce::String& title, const juce::String& message, const juce::String&)
    { result = title + " | " + message; };
    // Without a feed, the answer comes within the call itself: onResult is cleared right after it,
    // with no pumping, and the result must already be set.
    UpdateChecker::getInstance().checkForUpdates();
    UpdateChecker::getInstance().onResult = nullptr;
    EXPECT_EQ (result, "Check for Updates | Updates are not configured for this build of Audio Corvane.");
}
} // namespace
