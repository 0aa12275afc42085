/*
 * Joins the web server, the pairing, the controller and the advertiser, and moves each callback
 * that comes from the server thread onto the message thread before it touches the phone list or
 * the controller. apply() restarts the server only when the enable flag, the port or the loopback
 * choice changes, or when the server is not running. It tries up to portsToTry ports, starting at
 * the configured one, and advertises only when the network can reach the server. The shared
 * `alive` flag makes tasks queued before destruction do nothing. A new PIN, or forgetting the
 * phones, also drops every connection.
 */
#include "remote/web/WebRemote.h"

#include "diagnostics/ErrorHandler.h"

template <typename Task>
void WebRemote::onMessageThread (Task&& task)
{
    // The task holds only a weak pointer to `alive`, so it runs nothing once the destructor has
    // set the flag false or the pointer is gone.
    juce::MessageManager::callAsync ([weakAlive = std::weak_ptr<bool> (alive), t = std::forward<Task> (task)]() mutable
                                     {
                                         if (auto a = weakAlive.lock(); a != nullptr && *a)
                                             t(); });
}

WebRemote::WebRemote (RemoteCommands& commands, std::string page, WebServerLimits limits)
    : server (pairing, std::move (page), limits), controller (commands, server)
{
    // The address becomes a juce::String on the server thread. The phone is recorded before the
    // controller sends it the whole state and starts the meter timer.
    server.onConnected = [this] (int client, const std::string& address)
    {
        onMessageThread ([this, client, address = juce::String (address)]
                         {
                             phones[client] = address;
                             controller.clientConnected (client);

                             if (onPhonesChanged)
                                 onPhonesChanged(); });
    };
    server.onDisconnected = [this] (int client)
    {
        onMessageThread ([this, client]
                         {
                             phones.erase (client);
                             controller.clientCountChanged();

                             if (onPhonesChanged)
                                 onPhonesChanged(); });
    };
    // The text is copied into the task, because the reference is not valid after the hook returns.
    server.onText = [this] (int client, const std::string& text)
    {
        onMessageThread ([this, client, text]
                         { controller.handleText (client, text); });
    };
    // Pairing changes on whichever thread made them, which is the server thread when a phone
    // pairs, so the hop to the message thread is needed.
    pairing.onChanged = [this]
    {
        onMessageThread ([this]
                         {
                             if (onPairingChanged)
                                 onPairingChanged(); });
    };
    advertiser.onStatusChanged = [this] (const juce::String& text)
    {
        if (onAdvertisingChanged)
            onAdvertisingChanged (text);
    };
}

// The flag is cleared first so queued tasks are skipped, and pairing's hook is cleared so the
// teardown queues nothing new. The server's stop joins its thread.
WebRemote::~WebRemote()
{
    *alive = false;
    pairing.onChanged = nullptr;
    advertiser.withdraw();
    server.stop();
}

void WebRemote::restorePairing (const juce::String& pin, const juce::StringArray& tokenHashes)
{
    // A remote never switched on has no PIN yet; it gets one when it is.
    if (pin.isEmpty() && tokenHashes.isEmpty())
        return;

    pairing.restore (pin, tokenHashes);
}

void WebRemote::apply (const WebRemoteSettings& settings)
{
    // Example: the server is running on 8080 and the new settings keep 8080 and the same loopback
    // choice, so only `applied` is updated. A server that failed to bind is retried even with the
    // same settings.
    const auto unchanged = server.isRunning() && settings.enabled && settings.port == applied.port && settings.loopbackOnly == applied.loopbackOnly;
    applied = settings;

    if (unchanged)
        return;

    advertiser.withdraw();
    server.stop();
    // The stopped server reports zero clients, so clearing the phones here and telling the
    // controller stops the meter timer.
    phones.clear();
    controller.clientCountChanged();

    if (onPhonesChanged)
        onPhonesChanged();

    if (! settings.enabled)
        return reportStatus ("Disabled");

    // The PIN is made the first time the remote is switched on.
    if (pairing.getPin().isEmpty())
        pairing.makeNewPin();

    const auto first = settings.port;
    // Example: 8080 gives 8080 to 8089; 65530 is above 65525, so the range is capped at 65530 to
    // 65535.
    const auto last = first > 65535 - portsToTry ? 65535 : first + portsToTry - 1;
    const auto port = server.start (first, last, settings.loopbackOnly);

    if (port == 0)
    {
        const auto text = "Failed to bind to port " + juce::String (first) + " (or the next ones up to " + juce::String (last) + ")";
        ErrorHandler::getInstance().reportError ("Web remote: " + text, ErrorHandler::Severity::Warning, ErrorHandler::Source::Config);
        return reportStatus (text);
    }

    // Announced on the network only when the network can reach it.
    if (! settings.loopbackOnly)
        advertiser.advertise (port);

    // Example: 8080 is taken and 8081 is bound, giving "Port 8080 in use, listening on 8081".
    reportStatus (port == first ? "Listening on port " + juce::String (port)
                                : "Port " + juce::String (first) + " in use, listening on " + juce::String (port));
}

void WebRemote::reportStatus (const juce::String& text)
{
    statusText = text;

    if (onStatusChanged)
        onStatusChanged (server.isRunning(), text);
}

void WebRemote::makeNewPin()
{
    // Dropping the connections removes phones whose tokens no longer pass.
    pairing.makeNewPin();
    server.disconnectAll();
}

void WebRemote::forgetPairedPhones()
{
    pairing.forgetPairedPhones();
    server.disconnectAll();
}

juce::StringArray WebRemote::getConnectedPhones() const
{
    juce::StringArray list;

    // The map is keyed by client id, so the addresses come in connection order.
    for (const auto& [client, address] : phones)
        list.add (address);

    return list;
}

juce::String WebRemote::getUrl() const
{
    // When the server is not running, the configured port is shown.
    const auto port = juce::String (server.isRunning() ? server.getPort() : applied.port);

    if (applied.loopbackOnly)
        return "http://127.0.0.1:" + port;

    // This picks the first IPv4 address that is neither loopback nor link-local (169.254.x.x), and
    // falls back to loopback when none is left.
    for (const auto& address : juce::IPAddress::getAllAddresses (false))
        if (address != juce::IPAddress::local() && ! address.toString().startsWith ("169.254."))
            return "http://" + address.toString() + ":" + port;

    return "http://127.0.0.1:" + port;
}
