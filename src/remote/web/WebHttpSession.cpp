/*
 * Serves one TCP connection as a keep-alive HTTP loop: read parses a request within the context's
 * limits, handle routes it, and send writes the reply, then calls read again unless the connection
 * is to close. Each async step captures a shared pointer to the session, which keeps it alive
 * while an operation is pending; once no step is scheduled it is released. A valid /ws upgrade
 * moves the socket into a new WebSocketSession registered in the shared context, and this session
 * then stops. Pairing and token checks go through the context's WebPairing.
 */
#include "remote/web/WebHttpSession.h"

#include "remote/web/WebSocketSession.h"

#include <boost/beast/websocket/rfc6455.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace
{
// Accepts the PIN as a JSON object's "pin" property, as a form field such as "pin=123456", or as
// bare text; " 123456 " gives "123456" after the trims.
std::string pinFrom (const std::string& body)
{
    auto text = juce::String::fromUTF8 (body.data(), (int) body.size()).trim();

    if (text.startsWithChar ('{'))
        text = juce::JSON::parse (text).getProperty ("pin", {}).toString();
    else if (text.startsWith ("pin="))
        text = text.substring (4);

    return text.trim().toStdString();
}
} // namespace

WebHttpSession::WebHttpSession (net::ip::tcp::socket&& socket, std::shared_ptr<WebServerContext> contextToUse)
    : stream (std::move (socket)), context (std::move (contextToUse)), peer (addressOf (stream.socket()))
{
}

std::string WebHttpSession::addressOf (const net::ip::tcp::socket& socket)
{
    beast::error_code error;
    // A socket whose peer is already gone yields an error here, and the peer is then recorded as
    // an empty string.
    auto address = socket.remote_endpoint (error).address();

    if (error)
        return {};

    // A dual-stack socket reports IPv4 clients as ::ffff:a.b.c.d; converting gives a.b.c.d, so
    // per-address failure counts see the same client either way.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4 (net::ip::v4_mapped, address.to_v6());

    return address.to_string();
}

void WebHttpSession::run()
{
    read();
}

void WebHttpSession::read()
{
    // A fresh parser for each request, since a Beast parser reads one message; the limits and the
    // deadline are set again each time, so every request on a kept-alive connection gets its own
    // timeout.
    parser.emplace();
    parser->header_limit (context->limits.headerBytes);
    parser->body_limit (context->limits.bodyBytes);
    stream.expires_after (context->limits.requestTimeout);

    http::async_read (stream, buffer, *parser, [self = shared_from_this()] (beast::error_code error, size_t)
                      {
                          // Oversized requests get an answer before the connection closes; every
                          // other read error, end of stream and timeout included, just shuts the
                          // socket down.
                          if (error == http::error::header_limit)
                              return self->refuse (http::status::request_header_fields_too_large, "Request headers too large", true);

                          if (error == http::error::body_limit)
                              return self->refuse (http::status::payload_too_large, "Request body too large", true);

                          if (error)
                          {
                              beast::error_code ignored;
                              self->stream.socket().shutdown (net::ip::tcp::socket::shutdown_both, ignored);
                              return;
                          }

                          self->handle (self->parser->release()); });
}

void WebHttpSession::handle (Request request)
{
    // Version and keep-alive are recorded so that every reply, refusals included, matches the
    // request.
    version = request.version();
    keepAlive = request.keep_alive();
    const auto host = std::string (request[http::field::host]);

    // The Host check comes before any routing, so a refused host reaches neither the page, the
    // pairing nor the WebSocket.
    if (! context->gate.isAllowedHost (host))
        return refuse (http::status::forbidden, "Forbidden", true);

    const auto target = std::string (request.target());
    // The query string is ignored: "/?x=1" is served as "/".
    const auto path = target.substr (0, target.find ('?'));

    if (path == "/ws")
        return upgrade (std::move (request));

    if (path == "/paired")
    {
        // The page asks before it connects, since a refused upgrade tells it nothing.
        if (! context->pairing.isPaired (tokenOf (request)))
            return refuse (http::status::unauthorized, "Not paired");

        Response response { http::status::no_content, version };
        return send (std::move (response));
    }

    if (path == "/pair")
    {
        if (request.method() != http::verb::post)
            return refuse (http::status::method_not_allowed, "Use POST");

        // Another site's page may not guess PINs through this browser.
        if (! WebRequestGate::originMatchesHost (std::string (request[http::field::origin]), host))
            return refuse (http::status::forbidden, "Forbidden");

        return pair (request);
    }

    if (path != "/" && path != "/index.html")
        return refuse (http::status::not_found, "Not found");

    if (request.method() != http::verb::get && request.method() != http::verb::head)
        return refuse (http::status::method_not_allowed, "Use GET");

    Response response { http::status::ok, version };
    response.set (http::field::content_type, "text/html; charset=utf-8");
    response.set ("Content-Security-Policy",
                  "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'; "
                  "img-src data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    // HEAD gets GET's headers without the body: prepare_payload sets a length of 0 for the empty
    // body, so the page's real length is written over it afterwards.
    response.body() = request.method() == http::verb::head ? std::string() : context->page;
    response.prepare_payload();

    if (request.method() == http::verb::head)
        response.content_length (context->page.size());

    send (std::move (response));
}

void WebHttpSession::pair (const Request& request)
{
    // The peer's address lets WebPairing count failures per client.
    const auto attempt = context->pairing.pair (peer, pinFrom (request.body()));

    switch (attempt.result)
    {
        case WebPairing::Result::tooManyAttempts:
            return refuse (http::status::too_many_requests, "Too many attempts - wait a minute");
        case WebPairing::Result::pinVoid:
            return refuse (http::status::forbidden, "PIN no longer valid - make a new PIN in the app");
        case WebPairing::Result::wrongPin:
            return refuse (http::status::forbidden, "Wrong PIN");
        case WebPairing::Result::paired:
            break;
    }

    Response response { http::status::ok, version };
    response.set (http::field::content_type, "application/json");
    // The token goes both into a cookie kept for a year (31536000 s) and into the JSON body, from
    // which a client can send it back as a Bearer header that tokenOf accepts.
    response.set (http::field::set_cookie,
                  WebRequestGate::cookieName (context->port) + "=" + attempt.token + "; Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict");
    response.body() = "{\"token\":\"" + attempt.token + "\"}";
    response.prepare_payload();
    send (std::move (response));
}

void WebHttpSession::upgrade (Request request)
{
    // Checks run in this order: a real upgrade, matching origin, a token, a known token, then room
    // for one more client; each refusal closes the connection.
    if (! beast::websocket::is_upgrade (request))
        return refuse (http::status::bad_request, "WebSocket upgrade expected");

    const auto host = std::string (request[http::field::host]);

    if (! WebRequestGate::originMatchesHost (std::string (request[http::field::origin]), host))
        return refuse (http::status::forbidden, "Forbidden", true);

    const auto token = tokenOf (request);

    if (token.empty())
        return refuse (http::status::unauthorized, "Pair first: POST /pair with the PIN", true);

    if (! context->pairing.isPaired (token))
        return refuse (http::status::forbidden, "Not paired", true);

    if (context->clients.size() >= context->limits.maxClients)
        return refuse (http::status::service_unavailable, "Too many phones connected", true);

    // Ids only grow, so a new client does not take a closed one's id. The socket leaves this
    // session's stream, and since no read is scheduled afterwards, this session ends once the
    // handler returns.
    const auto id = ++context->lastClientId;
    auto session = std::make_shared<WebSocketSession> (stream.release_socket(), context, id, peer);
    context->clients.emplace (id, session);
    context->clientCount.store ((int) context->clients.size());
    session->accept (request);
}

std::string WebHttpSession::tokenOf (const Request& request) const
{
    auto token = WebRequestGate::cookieValue (std::string (request[http::field::cookie]), WebRequestGate::cookieName (context->port));
    const auto authorization = std::string (request[http::field::authorization]);

    // A cookie wins over the header; "Bearer " is seven characters, so "Bearer abc" gives "abc".
    if (token.empty() && authorization.rfind ("Bearer ", 0) == 0)
        token = authorization.substr (7);

    return token;
}

void WebHttpSession::refuse (http::status status, const std::string& text, bool close)
{
    Response response { status, version };
    response.set (http::field::content_type, "text/plain; charset=utf-8");
    response.body() = text;
    response.prepare_payload();

    // Clearing keepAlive makes send shut the socket after the write instead of reading another
    // request.
    if (close)
        keepAlive = false;

    send (std::move (response));
}

void WebHttpSession::send (Response response)
{
    response.set (http::field::cache_control, "no-store");
    response.set ("X-Content-Type-Options", "nosniff");
    response.keep_alive (keepAlive);
    // The response lives in a shared pointer captured by the completion handler, since async_write
    // needs it to outlive this call.
    auto message = std::make_shared<Response> (std::move (response));

    http::async_write (stream, *message, [self = shared_from_this(), message] (beast::error_code error, size_t)
                       {
                           // need_eof is true when keep-alive is off; only the sending side is
                           // shut, after the reply has been written.
                           if (error || message->need_eof())
                           {
                               beast::error_code ignored;
                               self->stream.socket().shutdown (net::ip::tcp::socket::shutdown_send, ignored);
                               return;
                           }

                           self->read(); });
}
