#pragma once

#include "remote/web/WebServerContext.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

/** One HTTP connection: reads requests within the bounds, refuses a foreign Host,
    serves the page, takes PINs at POST /pair and hands a checked upgrade at /ws to
    a WebSocket session. [server thread] */
class WebHttpSession final : public std::enable_shared_from_this<WebHttpSession>
{
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    WebHttpSession (boost::asio::ip::tcp::socket&& socket, std::shared_ptr<WebServerContext> context);

    void run();

    /** The peer's address as text, IPv4-mapped addresses as plain IPv4. */
    static std::string addressOf (const boost::asio::ip::tcp::socket& socket);

private:
    void read();
    void handle (Request request);
    void pair (const Request& request);
    void upgrade (Request request);
    /** The token from the port's cookie, or from "Authorization: Bearer". */
    std::string tokenOf (const Request& request) const;
    void send (Response response);
    void refuse (boost::beast::http::status status, const std::string& text, bool close = false);

    boost::beast::tcp_stream stream;
    boost::beast::flat_buffer buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser;
    std::shared_ptr<WebServerContext> context;
    std::string peer;
    unsigned version = 11;
    bool keepAlive = false;
};
