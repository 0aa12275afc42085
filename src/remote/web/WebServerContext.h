#pragma once

#include "remote/web/WebPairing.h"
#include "remote/web/WebRequestGate.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

class WebSocketSession;

/** The web server's bounds; tests shorten the ping. */
struct WebServerLimits
{
    unsigned headerBytes = 8 * 1024;
    unsigned bodyBytes = 1024;
    size_t messageBytes = 4 * 1024;
    size_t maxClients = 16;
    /** A client that answers nothing for this long is dropped; pings go out at half of it. */
    std::chrono::milliseconds pingTimeout { 30000 };
    std::chrono::seconds requestTimeout { 30 };
};

/** What every connection of one running server shares: the pairing, the page, the
    bounds, the gate and the connected browsers. [server thread, but for the hooks'
    targets and the atomic count] */
struct WebServerContext
{
    WebServerContext (WebPairing& pairingToUse, const std::string& pageToServe, WebServerLimits limitsToUse, int boundPort)
        : pairing (pairingToUse), page (pageToServe), limits (limitsToUse), port (boundPort), gate (boundPort)
    {
    }

    WebPairing& pairing;
    const std::string page;
    const WebServerLimits limits;
    const int port;
    WebRequestGate gate;

    std::map<int, std::shared_ptr<WebSocketSession>> clients;
    int lastClientId = 0;
    std::atomic<int> clientCount { 0 };

    /** A browser connected (its id and address), left, or sent a text message. */
    std::function<void (int client, const std::string& address)> onConnected;
    std::function<void (int client)> onDisconnected;
    std::function<void (int client, const std::string& text)> onText;
};
