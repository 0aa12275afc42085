#pragma once

#include "config/WebRemoteSettings.h"
#include "remote/RemoteCommands.h"
#include "remote/osc/OSCServiceAdvertiser.h"
#include "remote/web/WebPairing.h"
#include "remote/web/WebRemoteController.h"
#include "remote/web/WebRemoteServer.h"

#include <map>
#include <memory>

/** The web remote as the application sees it: the server with its port fallback,
    the pairing, the web transport of the commands, the DNS-SD advertisement and the
    phones connected now. The server's news arrives here on the message thread.
    [message thread] */
class WebRemote final
{
public:
    static constexpr int portsToTry = 10;

    explicit WebRemote (RemoteCommands& commands, std::string page = pageHtml(), WebServerLimits limits = {});
    ~WebRemote();

    std::function<void (bool listening, const juce::String& statusText)> onStatusChanged;
    std::function<void()> onPhonesChanged;
    /** The PIN or the paired phones changed: the session keeps them. */
    std::function<void()> onPairingChanged;
    std::function<void (const juce::String& text)> onAdvertisingChanged;

    void restorePairing (const juce::String& pin, const juce::StringArray& tokenHashes);
    void apply (const WebRemoteSettings& settings);
    /** A new PIN forgets every paired phone too, and drops them. */
    void makeNewPin();
    void forgetPairedPhones();

    juce::String getPin() const { return pairing.getPin(); }
    juce::StringArray getTokenHashes() const { return pairing.getTokenHashes(); }
    bool isListening() const noexcept { return server.isRunning(); }
    int getPort() const noexcept { return server.getPort(); }
    juce::String getStatusText() const { return statusText; }
    juce::String getAdvertisingStatus() const { return advertiser.getStatusText(); }
    /** The address of each phone connected now. */
    juce::StringArray getConnectedPhones() const;
    /** The page's address: loopback when listening on this computer only, else the LAN address. */
    juce::String getUrl() const;

    static std::string pageHtml();

private:
    void reportStatus (const juce::String& text);
    template <typename Task>
    void onMessageThread (Task&& task);

    WebPairing pairing;
    WebRemoteServer server;
    WebRemoteController controller;
    OSCServiceAdvertiser advertiser { "_http._tcp", { "path=/" } };
    WebRemoteSettings applied;
    juce::String statusText { "Disabled" };
    std::map<int, juce::String> phones;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (WebRemote)
};
