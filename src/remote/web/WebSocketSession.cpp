/*
 * Runs one browser connection over a Boost.Beast WebSocket: accept completes the handshake from an
 * upgrade request that was already parsed, then starts a read loop and a write loop. Every
 * completion handler holds a shared_ptr to the session, which keeps it alive while any operation
 * is pending. Received text goes to the context's onText callback. Outgoing items wait in the
 * outbox, and pump writes them one at a time; pushText, pushMeterFrame and each finished write
 * call pump. Any handshake, read or write error leads to finish, which runs once, removes the
 * session from the context's client map and closes the socket.
 */
#include "remote/web/WebSocketSession.h"

namespace beast = boost::beast;
namespace websocket = beast::websocket;

WebSocketSession::WebSocketSession (boost::asio::ip::tcp::socket&& socket, std::shared_ptr<WebServerContext> contextToUse, int clientId, std::string peerAddress)
    : ws (std::move (socket)), context (std::move (contextToUse)), id (clientId), peer (std::move (peerAddress))
{
}

void WebSocketSession::accept (const beast::http::request<beast::http::string_body>& request)
{
    // The TCP layer's own expiry is switched off, so only the WebSocket timeouts set below can end
    // the connection.
    beast::get_lowest_layer (ws).expires_never();

    websocket::stream_base::timeout timeout;
    timeout.handshake_timeout = context->limits.requestTimeout;
    // With keep_alive_pings set, Beast pings an idle peer and drops it once the idle timeout
    // passes with nothing received. The cast converts the limit to the steady clock's duration
    // type.
    timeout.idle_timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration> (context->limits.pingTimeout);
    timeout.keep_alive_pings = true;
    ws.set_option (timeout);
    // A message larger than this fails the read, which then calls finish.
    ws.read_message_max (context->limits.messageBytes);
    // Each write goes out as a single frame.
    ws.auto_fragment (false);

    // shared_from_this requires that the session is already owned by a shared_ptr when accept is
    // called.
    ws.async_accept (request, [self = shared_from_this()] (beast::error_code error)
                     {
                         if (error)
                             return self->finish();

                         // pump and close check this flag, so it is set before anything is
                         // written.
                         self->accepted = true;

                         if (self->context->onConnected)
                             self->context->onConnected (self->id, self->peer);

                         self->read();
                         // Items pushed before the handshake finished are still queued, because
                         // pump returned early for them; this call starts sending them.
                         self->pump(); });
}

void WebSocketSession::read()
{
    ws.async_read (buffer, [self = shared_from_this()] (beast::error_code error, size_t)
                   {
                       if (error)
                           return self->finish();

                       // Binary frames carry nothing a browser may send.
                       if (self->ws.got_text() && self->context->onText)
                           self->context->onText (self->id, beast::buffers_to_string (self->buffer.data()));

                       // The buffer is emptied so that the next message does not begin with this
                       // one's bytes.
                       self->buffer.consume (self->buffer.size());
                       // Only one read is pending at any time.
                       self->read(); });
}

void WebSocketSession::pushText (const std::string& address, std::shared_ptr<const std::string> text)
{
    outbox.pushText (address, std::move (text));
    pump();
}

void WebSocketSession::pushMeterFrame (std::shared_ptr<const std::string> frame)
{
    outbox.pushMeterFrame (std::move (frame));
    pump();
}

void WebSocketSession::pump()
{
    // At most one write is in flight, which Beast requires. The write handler calls pump again to
    // send the next item.
    if (! accepted || writing || finished || outbox.isEmpty())
        return;

    auto item = outbox.takeNext();
    writing = true;
    ws.binary (item.binary);
    const auto& bytes = *item.bytes;
    // The handler captures item, so the bytes that the buffer points into stay alive until the
    // write completes.
    ws.async_write (boost::asio::buffer (bytes), [self = shared_from_this(), item] (beast::error_code error, size_t)
                    {
                        self->writing = false;

                        if (error)
                            return self->finish();

                        self->pump(); });
}

void WebSocketSession::close()
{
    if (finished)
        return;

    // Before the handshake no close frame can be sent, so the socket is closed directly.
    if (! accepted)
        return finish();

    // After the close handshake the pending read fails, and that failure calls finish. The close
    // handler itself ignores its error.
    ws.async_close (websocket::close_code::policy_error, [self = shared_from_this()] (beast::error_code) {});
}

void WebSocketSession::finish()
{
    // Both the read and the write handler can fail for the same connection; this guard makes
    // finish run only once.
    if (finished)
        return;

    finished = true;
    context->clients.erase (id);
    context->clientCount.store ((int) context->clients.size());

    // onDisconnected fires only for sessions that got onConnected.
    if (accepted && context->onDisconnected)
        context->onDisconnected (id);

    beast::error_code ignored;
    // Closing the socket cancels pending operations, and their failing handlers then stop at the
    // finished guard.
    beast::get_lowest_layer (ws).socket().close (ignored);
}
