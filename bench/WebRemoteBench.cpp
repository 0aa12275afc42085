// The web remote's meters: one frame of 32 inputs encoded and fanned out to 16
// paired browsers over loopback WebSockets, timed until every browser has read it
// (server thread, per-client outboxes, the sockets and the clients' reads).

#include "remote/web/WebMessageCodec.h"
#include "remote/web/WebPairing.h"
#include "remote/web/WebRemoteServer.h"
#include "support/FreePort.h"

#include <benchmark/benchmark.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <juce_core/juce_core.h>

namespace
{
namespace beast = boost::beast;
namespace http = beast::http;
using Browser = beast::websocket::stream<boost::asio::ip::tcp::socket>;
const auto loopback = boost::asio::ip::make_address ("127.0.0.1");

// Pairs one browser session: it posts the code to /pair over a fresh connection, reads one
// response and returns the JSON body's "token", or an empty string when the body has none.
std::string pairOn (int port)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket (io);
    socket.connect ({ loopback, (unsigned short) port });
    // The version argument 11 means HTTP/1.1.
    http::request<http::string_body> request { http::verb::post, "/pair", 11 };
    request.set (http::field::host, "127.0.0.1:" + std::to_string (port));
    request.body() = "123456";
    // Sets Content-Length from the body.
    request.prepare_payload();
    http::write (socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read (socket, buffer, response);
    return juce::JSON::parse (juce::String (response.body())).getProperty ("token", {}).toString().toStdString();
}

void BM_MeterFrameToSixteenBrowsers (benchmark::State& state)
{
    WebPairing pairing;
    // The code restored here is the one pairOn posts, so the pair request can succeed.
    pairing.restore ("123456", {});
    WebRemoteServer server (pairing, "<html></html>");
    const auto first = freePort();
    const auto port = server.start (first, first + 20, true);
    // The cookie name carries the port the server actually took, not `first`, and its value is the
    // token from pairing.
    const auto cookie = "corvane_" + std::to_string (port) + "=" + pairOn (port);

    boost::asio::io_context io;
    std::vector<std::unique_ptr<Browser>> browsers;

    for (int i = 0; i < 16; ++i)
    {
        auto& ws = *browsers.emplace_back (std::make_unique<Browser> (io));
        ws.next_layer().connect ({ loopback, (unsigned short) port });
        // Each upgrade request carries the paired cookie; a handshake without it would not be a
        // paired browser.
        ws.set_option (beast::websocket::stream_base::decorator ([cookie] (beast::websocket::request_type& r)
                                                                 { r.set (http::field::cookie, cookie); }));
        ws.handshake ("127.0.0.1:" + std::to_string (port), "/ws");
    }

    // A client's handshake can return before the server counts it, and a frame sent earlier would
    // miss that browser.
    while (server.getClientCount() < 16)
        juce::Thread::sleep (1);

    std::vector<float> inputs (32, 0.5f);
    beast::flat_buffer buffer;

    for (auto _ : state)
    {
        // The encoding is inside the timed loop, so each iteration pays for one encode and one
        // fan-out.
        server.sendMetersToAll (WebMessageCodec::encodeMeters (inputs, 0.7f));

        for (auto& ws : browsers)
        {
            // Text messages (the state on connect) may come first; a frame ends the wait.
            do
            {
                buffer.clear();
                ws->read (buffer);
            } while (ws->got_text());
        }
    }

    // One item is one browser reached.
    state.SetItemsProcessed (state.iterations() * 16);
    server.stop();
}

// Real time is used because the work runs on the server thread and in the sockets, not only on
// this thread.
BENCHMARK (BM_MeterFrameToSixteenBrowsers)->Unit (benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
