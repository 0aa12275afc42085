#pragma once

#include "remote/web/WebClientLink.h"
#include "remote/web/WebServerContext.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace boost::asio
{
class io_context;
}

/** The web remote's HTTP and WebSocket server, on a thread of its own: it binds the
    first free port of a range, serves the page, pairs phones and keeps their
    WebSockets. The message thread only posts to it, so it never waits for a client.
    The hooks are called on the server thread. */
class WebRemoteServer final : public WebClientLink
{
public:
    WebRemoteServer (WebPairing& pairing, std::string page, WebServerLimits limits = {});
    ~WebRemoteServer() override;

    std::function<void (int client, const std::string& address)> onConnected;
    std::function<void (int client)> onDisconnected;
    std::function<void (int client, const std::string& text)> onText;

    /** Listens on the first free port of first…last (all interfaces, or loopback
        only); the bound port, or 0 when none was free. */
    int start (int firstPort, int lastPort, bool loopbackOnly);
    void stop();

    bool isRunning() const noexcept { return context != nullptr; }
    int getPort() const noexcept { return context != nullptr ? context->port : 0; }
    int getClientCount() const noexcept override { return context != nullptr ? context->clientCount.load() : 0; }

    /** A state message for one browser or for all of them; `address` is the key
        under which a slow browser keeps only the latest. */
    void sendTo (int client, const std::string& address, std::string text) override;
    void sendToAll (const std::string& address, std::string text) override;
    void sendMetersToAll (std::string frame) override;
    /** Closes every browser's connection (their tokens were forgotten). */
    void disconnectAll();

private:
    struct Listener;

    template <typename Task>
    void post (Task&& task);

    WebPairing& pairing;
    const std::string page;
    const WebServerLimits limits;
    std::shared_ptr<WebServerContext> context;
    std::unique_ptr<boost::asio::io_context> io;
    std::unique_ptr<Listener> listener;
    std::thread thread;
};
