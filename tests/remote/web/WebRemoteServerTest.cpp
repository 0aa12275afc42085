/*
 * Drives a real WebRemoteServer over loopback with Boost.Beast clients and checks its HTTP
 * refusals, PIN pairing, WebSocket admission, client and message limits, ping timeout and
 * broadcasts. Each test builds a Rig, which gives a WebPairing a known PIN, starts the server on a
 * free port range and records every text the onText hook receives. The hook writes under a mutex
 * because the test reads the count while messages may still be arriving. Plain requests go through
 * Rig::request on a new connection each time. pair() obtains a token that cookie() or a Bearer
 * header then presents to upgrade() or open(). waitFor polls for results the server settles later.
 */
#include "remote/web/WebRemoteServer.h"
#include "support/FreePort.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <mutex>

namespace
{
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Polls done every 5 ms until it holds or the millisecond counter passes the deadline. With the
// default of 10000 ms, a condition that never comes true fails the check after about ten seconds
// instead of hanging the test.
bool waitFor (const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

/** The server on loopback with a known PIN and a short ping, and what its hooks heard. */
struct Rig
{
    // Members are constructed in declaration order, so pairing exists before server is built from
    // it. limitsWithPing is static so it can run inside this initializer list.
    explicit Rig (int pingMs = 30000)
        : server (pairing, "<html>page</html>", limitsWithPing (pingMs))
    {
        // The PIN is set and the text hook installed before start, so no request or message
        // reaches a server that lacks them.
        pairing.restore ("123456", {});
        server.onText = [this] (int, const std::string& text)
        {
            const std::scoped_lock guard (lock);
            texts.push_back (text);
        };
        // start searches the twenty ports above the free one and returns the port it bound. The
        // first test treats 0 as a failure to bind.
        const auto first = freePort();
        port = server.start (first, first + 20, true);
    }

    std::string host() const { return "127.0.0.1:" + std::to_string (port); }

    // Each call opens its own connection, so no keep-alive state carries between rows. The
    // caller's fields are set after Host, so a row can replace Host. Read errors are not checked,
    // so the tests judge only by the status and body.
    http::response<http::string_body> request (http::verb verb, const std::string& target, const Fields& fields = {}, const std::string& body = {})
    {
        net::io_context io;
        tcp::socket socket (io);
        socket.connect ({ net::ip::make_address ("127.0.0.1"), (unsigned short) port });
        // 11 is Beast's encoding of HTTP/1.1.
        http::request<http::string_body> request { verb, target, 11 };
        request.set (http::field::host, host());

        for (const auto& [name, value] : fields)
            request.set (name, value);

        request.body() = body;
        // Sets Content-Length from the body, so the oversized-body row sends its real 1500-byte
        // length.
        request.prepare_payload();
        http::write (socket, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        beast::error_code error;
        http::read (socket, buffer, response, error);
        return response;
    }

    /** The answer to a WebSocket upgrade request at /ws with these fields. */
    http::status upgrade (Fields fields)
    {
        // Appends the four headers a WebSocket upgrade needs after the caller's own, so Cookie,
        // Origin or Host rows travel with them. The key is a fixed sample value.
        fields.insert (fields.end(), { { "Connection", "Upgrade" }, { "Upgrade", "websocket" }, { "Sec-WebSocket-Version", "13" }, { "Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ==" } });
        return request (http::verb::get, "/ws", fields).result();
    }

    /** A paired phone's token, taken through POST /pair. */
    std::string pair()
    {
        // The body is the bare PIN. A missing token property yields an empty string, which callers
        // can assert against.
        const auto response = request (http::verb::post, "/pair", {}, "123456");
        return juce::JSON::parse (juce::String (response.body())).getProperty ("token", {}).toString().toStdString();
    }

    // Each socket owns its io_context, which is declared before ws so it is built first and
    // destroyed last.
    struct Socket
    {
        net::io_context io;
        websocket::stream<tcp::socket> ws { io };
        http::status status = http::status::unknown;
    };

    std::unique_ptr<Socket> open (const Fields& fields)
    {
        auto client = std::make_unique<Socket>();
        client->ws.next_layer().connect ({ net::ip::make_address ("127.0.0.1"), (unsigned short) port });
        // The decorator copies the fields into the handshake request that Beast builds.
        client->ws.set_option (websocket::stream_base::decorator ([fields] (websocket::request_type& request)
                                                                  {
                                                                      for (const auto& [name, value] : fields)
                                                                          request.set (name, value); }));
        websocket::response_type response;
        beast::error_code error;
        // Using the error overload means a refused handshake reports a status instead of throwing.
        client->ws.handshake (response, host(), "/ws", error);
        // A declined handshake leaves the response as it was: the error tells.
        client->status = error ? http::status::unknown : response.result();
        return client;
    }

    // The cookie name carries the port, so two servers on different ports keep separate tokens.
    // This is the same form the pairing test expects in Set-Cookie.
    std::string cookie (const std::string& token) const { return "corvane_" + std::to_string (port) + "=" + token; }

    size_t textCount()
    {
        const std::scoped_lock guard (lock);
        return texts.size();
    }

    WebPairing pairing;
    // The default of 30000 ms keeps pings out of most tests. The ping test passes 600 so a silent
    // client is dropped within waitFor's limit.
    static WebServerLimits limitsWithPing (int pingMs)
    {
        WebServerLimits limits;
        limits.pingTimeout = std::chrono::milliseconds (pingMs);
        return limits;
    }

    WebRemoteServer server;
    int port = 0;
    std::mutex lock;
    std::vector<std::string> texts;
};

// Each row is one request on a fresh connection. For example, a 9000-byte header exceeds the 8 KB
// bound and gets 431, and a 1500-byte body exceeds 1 KB and gets 413. The final count check shows
// that no row delivered a text to the hook.
TEST (WebRemoteServer, RequestsOutsideTheRulesAreRefusedBeforeAnythingHappens)
{
    Rig rig;
    ASSERT_NE (rig.port, 0);

    struct Row
    {
        const char* name;
        http::verb verb;
        std::string target;
        Fields fields;
        std::string body;
        http::status status;
    };

    const std::vector<Row> rows {
        { "ThePage", http::verb::get, "/", {}, {}, http::status::ok },
        { "AForeignHost", http::verb::get, "/", { { "Host", "evil.example:" + std::to_string (rig.port) } }, {}, http::status::forbidden },
        { "AForeignHostPairing", http::verb::post, "/pair", { { "Host", "evil.example:" + std::to_string (rig.port) } }, "123456", http::status::forbidden },
        { "AnotherSitePairing", http::verb::post, "/pair", { { "Origin", "http://evil.example" } }, "123456", http::status::forbidden },
        { "PairingByGet", http::verb::get, "/pair", {}, {}, http::status::method_not_allowed },
        { "UnknownPath", http::verb::get, "/etc/passwd", {}, {}, http::status::not_found },
        { "NotPairedYet", http::verb::get, "/paired", {}, {}, http::status::unauthorized },
        { "HeadersOverEightKilobytes", http::verb::get, "/", { { "X-Filler", std::string (9000, 'x') } }, {}, http::status::request_header_fields_too_large },
        { "BodyOverOneKilobyte", http::verb::post, "/pair", {}, std::string (1500, '1'), http::status::payload_too_large },
        { "WebSocketPathWithoutUpgrade", http::verb::get, "/ws", {}, {}, http::status::bad_request },
    };

    for (const auto& row : rows)
        EXPECT_EQ (rig.request (row.verb, row.target, row.fields, row.body).result(), row.status) << row.name;

    // The page is served exactly as given to the constructor.
    EXPECT_EQ (rig.request (http::verb::get, "/").body(), "<html>page</html>");
    EXPECT_EQ (rig.textCount(), 0u);
}

TEST (WebRemoteServer, APinPairsWithAPortNamedCookieAndTheSixthWrongOneAMinuteGets429)
{
    Rig rig;

    // Five wrong PINs in form style each get 403 with the body "Wrong PIN".
    for (int i = 0; i < 5; ++i)
    {
        const auto response = rig.request (http::verb::post, "/pair", {}, "pin=000000");
        EXPECT_EQ (response.result(), http::status::forbidden);
        EXPECT_EQ (response.body(), "Wrong PIN");
    }

    // The sixth attempt carries the correct PIN and is still refused with 429, so the limit is
    // applied before the PIN is checked.
    const auto refused = rig.request (http::verb::post, "/pair", {}, "123456");
    EXPECT_EQ (refused.result(), http::status::too_many_requests);
    EXPECT_EQ (refused.body(), "Too many attempts - wait a minute");

    // A second server keeps its own attempt count, so the five failures above do not throttle it.
    Rig other;
    // A JSON body and an Origin equal to the server's own host are accepted.
    const auto paired = other.request (http::verb::post, "/pair", { { "Origin", "http://" + other.host() } }, "{\"pin\":\"123456\"}");
    ASSERT_EQ (paired.result(), http::status::ok);
    const auto token = juce::JSON::parse (juce::String (paired.body())).getProperty ("token", {}).toString().toStdString();
    ASSERT_EQ (token.size(), 32u);
    // A Max-Age of 31536000 seconds is 365 days.
    EXPECT_EQ (std::string (paired[http::field::set_cookie]), other.cookie (token) + "; Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict");
    // With its cookie, /paired answers 204 and no longer 401.
    EXPECT_EQ (other.request (http::verb::get, "/paired", { { "Cookie", other.cookie (token) } }).result(), http::status::no_content);
}

TEST (WebRemoteServer, AWebSocketNeedsATokenAndAnOriginThatIsItsHost)
{
    Rig rig;
    const auto token = rig.pair();
    ASSERT_FALSE (token.empty());
    const auto port = std::to_string (rig.port);

    struct Row
    {
        const char* name;
        Fields fields;
        http::status status;
    };

    // A missing token gives 401, while an unknown token gives 403. A cookie named for another port
    // counts as no token, so it also gets 401. A missing Origin is allowed, and a Bearer header
    // can stand in for the cookie.
    const std::vector<Row> rows {
        { "NoToken", {}, http::status::unauthorized },
        { "AnUnknownToken", { { "Cookie", rig.cookie (std::string (32, 'a')) } }, http::status::forbidden },
        { "AnotherPortsCookie", { { "Cookie", "corvane_1=" + token } }, http::status::unauthorized },
        { "AForeignOrigin", { { "Cookie", rig.cookie (token) }, { "Origin", "http://evil.example" } }, http::status::forbidden },
        { "AForeignHost", { { "Cookie", rig.cookie (token) }, { "Host", "evil.example:" + port } }, http::status::forbidden },
        { "ItsOwnOrigin", { { "Cookie", rig.cookie (token) }, { "Origin", "http://" + rig.host() } }, http::status::switching_protocols },
        { "NoOriginAtAll", { { "Cookie", rig.cookie (token) } }, http::status::switching_protocols },
        { "ABearerToken", { { "Authorization", "Bearer " + token } }, http::status::switching_protocols },
    };

    for (const auto& row : rows)
        EXPECT_EQ (rig.upgrade (row.fields), row.status) << row.name;
}

TEST (WebRemoteServer, SixteenBrowsersAtMostAndMessagesUpToFourKilobytes)
{
    Rig rig;
    const Fields paired { { "Cookie", rig.cookie (rig.pair()) } };
    std::vector<std::unique_ptr<Rig::Socket>> browsers;

    // Sixteen connections fill the server's cap.
    for (int i = 0; i < 16; ++i)
    {
        browsers.push_back (rig.open (paired));
        ASSERT_EQ (browsers.back()->status, http::status::switching_protocols) << i;
    }

    // The seventeenth upgrade gets 503 and the count stays at 16.
    EXPECT_EQ (rig.upgrade (paired), http::status::service_unavailable);
    EXPECT_EQ (rig.server.getClientCount(), 16);

    auto& ws = browsers.front()->ws;
    // A 4096-byte text is exactly at the bound and reaches the hook.
    const std::string fits (4096, 'a');
    ws.write (net::buffer (fits));
    EXPECT_TRUE (waitFor ([&]
                          { return rig.textCount() == 1; }));

    // One byte over the bound closes that connection, so the read fails, the count drops to 15 and
    // no second text is recorded.
    ws.write (net::buffer (std::string (4097, 'b')));
    beast::flat_buffer buffer;
    beast::error_code error;
    ws.read (buffer, error);
    EXPECT_TRUE (error) << "a message over the bound closes the connection";
    EXPECT_TRUE (waitFor ([&]
                          { return rig.server.getClientCount() == 15; }));
    EXPECT_EQ (rig.textCount(), 1u);
}

TEST (WebRemoteServer, ABrowserThatAnswersNoPingIsDropped)
{
    // A 600 ms ping timeout.
    Rig rig (600);
    const auto silent = rig.open ({ { "Cookie", rig.cookie (rig.pair()) } });
    ASSERT_EQ (silent->status, http::status::switching_protocols);
    // Waiting for the count to reach 1 first makes the later drop to 0 meaningful.
    EXPECT_TRUE (waitFor ([&]
                          { return rig.server.getClientCount() == 1; }));
    // It never reads, so it never answers the server's pings.
    EXPECT_TRUE (waitFor ([&]
                          { return rig.server.getClientCount() == 0; }));
}

TEST (WebRemoteServer, StateReachesTheBrowsersAndForgettingClosesThem)
{
    Rig rig;
    auto browser = rig.open ({ { "Cookie", rig.cookie (rig.pair()) } });
    ASSERT_EQ (browser->status, http::status::switching_protocols);
    ASSERT_TRUE (waitFor ([&]
                          { return rig.server.getClientCount() == 1; }));

    // The text and the 8-byte binary meter frame arrive in the order they were sent.
    rig.server.sendToAll ("/status/dim", "{\"address\":\"/status/dim\",\"args\":[1]}");
    rig.server.sendMetersToAll (std::string (8, '\0'));
    beast::flat_buffer buffer;
    browser->ws.read (buffer);
    EXPECT_TRUE (browser->ws.got_text());
    EXPECT_EQ (beast::buffers_to_string (buffer.data()), "{\"address\":\"/status/dim\",\"args\":[1]}");
    buffer.clear();
    browser->ws.read (buffer);
    EXPECT_TRUE (browser->ws.got_binary());
    EXPECT_EQ (buffer.size(), 8u);

    // The browser's read then ends with the WebSocket closed error, and the count falls to 0.
    rig.server.disconnectAll();
    beast::error_code error;
    browser->ws.read (buffer, error);
    EXPECT_EQ (error, websocket::error::closed);
    EXPECT_TRUE (waitFor ([&]
                          { return rig.server.getClientCount() == 0; }));
}
} // namespace
