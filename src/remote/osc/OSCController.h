#pragma once

#include "config/OSCSettings.h"
#include "remote/RemoteCommands.h"
#include "remote/osc/OSCClientStreams.h"
#include "remote/osc/OSCDatagramGuard.h"
#include "remote/osc/OSCDatagramSender.h"
#include "remote/osc/OSCDestinationSet.h"
#include "remote/osc/OSCNearbyNetworks.h"
#include "remote/osc/OSCServiceAdvertiser.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

/** The remote control's OSC transport: the listening socket with its port fallback
    and its DNS-SD advertisement, the rate limit, the answers to the target and the
    sender, the state reports to the target and the subscribers, and the meter
    frames. Requests go to the shared commands; it needs no component. Everything
    runs on the message thread; the receive thread only decodes.
*/
class OSCController final : private juce::Timer
    , private RemoteCommands::Transport
{
public:
    explicit OSCController (RemoteCommands& commandsToUse, OSCSubscriptions::Clock clock = {});
    ~OSCController() override;

    /** The listening state or its status text changed. */
    std::function<void (bool listening, const juce::String& statusText)> onStatusChanged;
    /** The live subscriber counts changed. */
    std::function<void (int stateSubscribers, int meterSubscribers)> onSubscribersChanged;
    /** The DNS-SD status text changed ("Advertised as <name>", ...; empty: withdrawn). */
    std::function<void (const juce::String& text)> onAdvertisingChanged;

    /** One decoded message and who sent it (nothing for a message of unknown origin):
        the rate limit, then the subscriptions or the commands. */
    void handleMessage (const RemoteMessage& message, const std::optional<OSCEndpoint>& sender = std::nullopt);

    void applySettings (const OSCSettings& newSettings);
    void stopListening();
    void setFeedbackTarget (const juce::String& ip, int port);

    bool isListening() const noexcept { return listening.load(); }
    int getListeningPort() const noexcept { return listeningPort.load(); }
    bool isFeedbackConnected() const noexcept { return feedbackConnected.load(); }
    int getSubscriberCount (OSCSubscriptions::Kind kind) { return streams.count (kind); }
    juce::String getAdvertisingStatus() const { return advertiser.getStatusText(); }

    /** Sends a meter frame to the meter subscribers when one is due; normally run by
        the controller's own 20 Hz timer. */
    void meterTick() { streams.meterTick(); }

    /** The rate limit's reset; normally run by the controller's own 1 s timer. */
    void timerCallback() override;

private:
    using Message = RemoteMessage;

    void replied (const Message& reply, ChangeOrigin origin) override;
    void reported (const Message& change, ChangeOrigin origin) override;
    void handleSubscribe (const Message&, OSCSubscriptions::Kind kind, bool subscribe);

    void answer (const Message& message);
    void sendTo (const OSCDestinationSet& destinations, const Message& message);
    void sendTo (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram);
    bool bindReceiver (int port, bool loopbackOnly);
    void reportStatus (bool isNowListening, const juce::String& text);

    OSCDatagramGuard guard;
    OSCDatagramSender fallbackSender;
    OSCClientStreams streams;
    OSCNearbyNetworks nearby;
    OSCServiceAdvertiser advertiser;
    RemoteCommands& commands;
    /** The nearby sender of the datagram being handled, and its request. */
    std::optional<OSCEndpoint> currentSender;
    std::optional<ChangeOrigin> currentRequest;
    std::optional<OSCEndpoint> feedbackTarget;
    bool listenLoopbackOnly = false;
    /** The listen port of the settings applied last; the bound one may be a fallback. */
    int requestedPort = 0;
    std::atomic<int> listeningPort { 0 };
    std::atomic<bool> listening { false };
    std::atomic<bool> feedbackConnected { false };
    std::atomic<int> messageCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (OSCController)
};
