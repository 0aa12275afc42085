/*
 * Runs a single-threaded Boost.Asio io_context on a thread of its own. start() binds the first
 * free port of the range, makes the shared context for that port, copies the hooks into it and
 * begins accepting; each accepted socket becomes an HTTP session. Sends from the message thread
 * are posted to the io_context, so only the server thread touches the context's client map. The
 * hooks must be set before start() because they are copied then. stop() stops and joins the
 * thread, then drops the sessions, listener, io_context and context in that order.
 */
#include "remote/web/WebRemoteServer.h"

#include "remote/web/WebHttpSession.h"
#include "remote/web/WebSocketSession.h"

#include <boost/asio.hpp>

namespace net = boost::asio;
using tcp = net::ip::tcp;

// The work guard keeps io.run() from returning while nothing is queued, so the thread lives until
// stop().
struct WebRemoteServer::Listener
{
    explicit Listener (net::io_context& io)
        : acceptor (io), guard (net::make_work_guard (io)) {}

    bool bind (int port, bool loopbackOnly)
    {
        boost::system::error_code error;

        const auto tryBind = [&] (const tcp::endpoint& endpoint, bool dualStack)
        {
            // Closing first clears a socket left by an earlier try of this or another port.
            acceptor.close (error);
            acceptor.open (endpoint.protocol(), error);

            if (error)
                return false;

            if (dualStack)
                acceptor.set_option (net::ip::v6_only (false), error);

            // A restarted app gets its port back while old connections linger.
            acceptor.set_option (tcp::acceptor::reuse_address (true), error);
            acceptor.bind (endpoint, error);

            if (! error)
                acceptor.listen (net::socket_base::max_listen_connections, error);

            return ! error;
        };

        const auto p = (unsigned short) port;

        if (loopbackOnly)
            return tryBind ({ net::ip::make_address_v4 ("127.0.0.1"), p }, false);

        // IPv6 and IPv4 on one socket; a machine without IPv6 gets IPv4 alone.
        if (tryBind ({ tcp::v6(), p }, true))
            return true;

        // IPv4 is tried only when IPv6 failed for a reason other than the port being in use; a
        // taken port returns false so the caller moves on to the next port.
        return error != net::error::address_in_use && tryBind ({ tcp::v4(), p }, false);
    }

    void accept (std::shared_ptr<WebServerContext> context)
    {
        // The acceptor re-arms after every connection and every error except operation_aborted,
        // which comes when it is closed or the io_context stops. Each session shares the context.
        acceptor.async_accept ([this, context] (boost::system::error_code error, tcp::socket socket)
                               {
                                   if (error == net::error::operation_aborted)
                                       return;

                                   if (! error)
                                       std::make_shared<WebHttpSession> (std::move (socket), context)->run();

                                   accept (context); });
    }

    tcp::acceptor acceptor;
    net::executor_work_guard<net::io_context::executor_type> guard;
};

WebRemoteServer::WebRemoteServer (WebPairing& pairingToUse, std::string pageToServe, WebServerLimits limitsToUse)
    : pairing (pairingToUse), page (std::move (pageToServe)), limits (limitsToUse)
{
}

WebRemoteServer::~WebRemoteServer()
{
    stop();
}

template <typename Task>
void WebRemoteServer::post (Task&& task)
{
    // Before start() or after stop() the task is dropped. It holds the context by shared pointer,
    // so the context outlives a queued task.
    if (io != nullptr)
        net::post (*io, [c = context, t = std::forward<Task> (task)]() mutable
                   { t (*c); });
}

int WebRemoteServer::start (int firstPort, int lastPort, bool loopbackOnly)
{
    stop();
    // The hint of 1 matches the single thread that runs this io_context.
    io = std::make_unique<net::io_context> (1);
    listener = std::make_unique<Listener> (*io);

    // The range is clamped to 1…65535; for example, start(0, 70000) tries 1 through 65535.
    for (int port = std::max (1, firstPort); port <= std::min (lastPort, 65535); ++port)
    {
        if (! listener->bind (port, loopbackOnly))
            continue;

        context = std::make_shared<WebServerContext> (pairing, page, limits, port);
        context->onConnected = onConnected;
        context->onDisconnected = onDisconnected;
        context->onText = onText;
        listener->accept (context);
        // The thread uses the io_context by reference, which holds because stop() joins before
        // resetting io.
        thread = std::thread ([&io = *io]
                              { io.run(); });
        return port;
    }

    // No port bound: everything is released, so isRunning() is false and 0 is returned.
    listener.reset();
    io.reset();
    return 0;
}

void WebRemoteServer::stop()
{
    if (io == nullptr)
        return;

    // This makes io.run() return so the join below finishes; the client map is then touched off
    // the server thread only after that thread has ended.
    io->stop();

    if (thread.joinable())
        thread.join();

    // The sessions' sockets go before the context that runs them.
    if (context != nullptr)
        context->clients.clear();

    listener.reset();
    io.reset();
    context.reset();
}

void WebRemoteServer::sendTo (int client, const std::string& address, std::string text)
{
    // The text is shared by pointer, so a queued copy and the session's latest-per-address slot do
    // not copy it again.
    post ([client, address, text = std::make_shared<const std::string> (std::move (text))] (WebServerContext& c)
          {
              const auto found = c.clients.find (client);

              if (found != c.clients.end())
                  found->second->pushText (address, text); });
}

void WebRemoteServer::sendToAll (const std::string& address, std::string text)
{
    post ([address, text = std::make_shared<const std::string> (std::move (text))] (WebServerContext& c)
          {
              // The loop runs over a copy of the map, so a session that leaves the clients while
              // it is pushed to does not break the iteration.
              for (auto& [id, session] : std::map (c.clients))
                  session->pushText (address, text); });
}

void WebRemoteServer::sendMetersToAll (std::string frame)
{
    post ([frame = std::make_shared<const std::string> (std::move (frame))] (WebServerContext& c)
          {
              for (auto& [id, session] : std::map (c.clients))
                  session->pushMeterFrame (frame); });
}

void WebRemoteServer::disconnectAll()
{
    post ([] (WebServerContext& c)
          {
              // Closing goes through the same copied map, because sessions may remove themselves
              // as they close.
              for (auto& [id, session] : std::map (c.clients))
                  session->close(); });
}
