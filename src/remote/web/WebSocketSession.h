#pragma once

#include "remote/web/WebOutbox.h"
#include "remote/web/WebServerContext.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

/** One browser's WebSocket: reads its text messages (at most the bound's size),
    answers pings and drops it when it stops answering, and writes from its outbox
    one frame at a time, so a slow browser holds the latest state and meter frame
    only. [server thread] */
class WebSocketSession final : public std::enable_shared_from_this<WebSocketSession>
{
public:
    WebSocketSession (boost::asio::ip::tcp::socket&& socket, std::shared_ptr<WebServerContext> context, int id, std::string peerAddress);

    /** Takes the upgrade request that the HTTP side checked. */
    void accept (const boost::beast::http::request<boost::beast::http::string_body>& request);

    void pushText (const std::string& address, std::shared_ptr<const std::string> text);
    void pushMeterFrame (std::shared_ptr<const std::string> frame);
    /** Closes the connection (the phone was forgotten, or the server stops). */
    void close();

private:
    void read();
    void pump();
    void finish();

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
    boost::beast::flat_buffer buffer;
    std::shared_ptr<WebServerContext> context;
    WebOutbox outbox;
    const int id;
    const std::string peer;
    bool accepted = false, writing = false, finished = false;
};
