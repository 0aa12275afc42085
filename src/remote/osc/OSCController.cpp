#include "remote/osc/OSCController.h"

#include "diagnostics/ErrorHandler.h"
#include "platform/GainScale.h"
#include "remote/NumberCoercion.h"
#include "remote/osc/OSCDatagramCodec.h"

OSCController::OSCController (RemoteCommands& commandsToUse, OSCSubscriptions::Clock clock)
    : streams (std::move (clock)), commands (commandsToUse)
{
    streams.onSend = [this] (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram)
    { sendTo (destinations, datagram); };
    streams.readMeterLevels = [this] (std::vector<float>& inputs, float& output)
    {
        if (commands.readMeterLevels)
            commands.readMeterLevels (inputs, output);
    };
    streams.onSubscribersChanged = [this] (int state, int meters)
    {
        if (onSubscribersChanged)
            onSubscribersChanged (state, meters);
    };
    guard.onMessage = [this] (const RemoteMessage& message, const OSCEndpoint& from)
    { handleMessage (message, from); };
    advertiser.onStatusChanged = [this] (const juce::String& text)
    {
        if (onAdvertisingChanged)
            onAdvertisingChanged (text);
    };
    commands.addTransport (*this);
    startTimer (1000);
}

OSCController::~OSCController()
{
    commands.removeTransport (*this);
    stopTimer();
    stopListening();
}

//==============================================================================
void OSCController::timerCallback()
{
    messageCount.store (0);
    streams.reportSubscribers(); // expiry shows without any traffic
}

void OSCController::handleMessage (const RemoteMessage& message, const std::optional<OSCEndpoint>& sender)
{
    if (messageCount.fetch_add (1) > 999)
        return;

    const auto& address = message.address;

    // A far-away (perhaps forged) source gets nothing back but what the target gets.
    const auto savedSender = currentSender;
    const auto savedRequest = currentRequest;
    currentSender = sender.has_value() && nearby.isNearby (sender->address) ? sender : std::nullopt;
    currentRequest = commands.newRequest();

    if (address == "/subscribe" || address == "/unsubscribe")
        handleSubscribe (message, OSCSubscriptions::Kind::state, address == "/subscribe");
    else if (address == "/meters/subscribe" || address == "/meters/unsubscribe")
        handleSubscribe (message, OSCSubscriptions::Kind::meters, address == "/meters/subscribe");
    else
        commands.handle (message, *currentRequest);

    currentSender = savedSender;
    currentRequest = savedRequest;
}

void OSCController::replied (const Message& reply, ChangeOrigin origin)
{
    // Another transport's request is answered there.
    if (currentRequest.has_value() && origin.request == currentRequest->request)
        answer (reply);
}

void OSCController::reported (const Message& change, ChangeOrigin)
{
    // Whatever a request of ours changed reaches its sender as part of the report,
    // once, beside the target and the subscribers.
    sendTo (OSCDestinationSet::forStateFeedback (feedbackTarget, currentSender, streams.getSubscriptions()), change);
}

void OSCController::handleSubscribe (const Message& request, OSCSubscriptions::Kind kind, bool subscribe)
{
    // Only a nearby sender can be subscribed: a forged far-away source gets no stream.
    if (! currentSender.has_value())
        return;

    auto client = *currentSender;

    if (! request.arguments.empty())
    {
        const auto port = NumberCoercion::toInt (request, 1, 65535);

        if (port.outcome == NumberCoercion::Outcome::wrongType)
            return answer (RemoteCommands::withArgument ("/error", RemoteArgument::string (request.address + " requires int argument")));

        if (port.outcome == NumberCoercion::Outcome::outOfRange)
            return answer (RemoteCommands::withArgument ("/error", RemoteArgument::string ("Port out of range (1-65535)")));

        client.port = port.value;
    }

    streams.request (kind, client, subscribe, OSCDestinationSet::forAnswer (feedbackTarget, currentSender));
}

//==============================================================================
//==============================================================================
void OSCController::answer (const Message& reply)
{
    sendTo (OSCDestinationSet::forAnswer (feedbackTarget, currentSender), reply);
}

void OSCController::sendTo (const OSCDestinationSet& destinations, const Message& outgoing)
{
    if (destinations.size() > 0)
        sendTo (destinations, OSCDatagramCodec::encode (outgoing));
}

void OSCController::sendTo (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram)
{
    // From the listening port when there is one, so clients get answers from where they sent.
    for (const auto& destination : destinations)
        if (! guard.sendTo (destination, datagram.getData(), datagram.getSize()))
            fallbackSender.send (destination, datagram.getData(), datagram.getSize()); // a failed send is not reported
}

//==============================================================================
void OSCController::setFeedbackTarget (const juce::String& ip, int port)
{
    // Resolved once here, since a host name may block.
    feedbackTarget = ip.isNotEmpty() ? OSCEndpoint::resolve (ip, port) : std::nullopt;
    feedbackConnected.store (feedbackTarget.has_value());
}

void OSCController::reportStatus (bool isNowListening, const juce::String& text)
{
    if (onStatusChanged)
        onStatusChanged (isNowListening, text);
}

bool OSCController::bindReceiver (int port, bool loopbackOnly)
{
    // Port 0 would bind a port of the system's choosing; outside the range is a failure.
    if (port < 1 || port > 65535)
        return false;

    // The guard decodes every datagram itself; nothing else listens.
    guard.stop();
    return guard.startDelivering (port, loopbackOnly);
}

void OSCController::applySettings (const OSCSettings& newSettings)
{
    setFeedbackTarget (newSettings.feedbackIP, newSettings.feedbackPort);

    if (! newSettings.enabled)
        return stopListening();

    // The port asked for, not the one bound: after a fallback the same settings again
    // (a configuration loaded, say) must keep the server and its subscribers.
    if (listening.load() && requestedPort == newSettings.listenPort && listenLoopbackOnly == newSettings.loopbackOnly)
        return;

    stopListening();

    const auto first = newSettings.listenPort;
    const auto attempts = first >= std::numeric_limits<int>::max() - 8 ? 1 : 10;

    for (int i = 0; i < attempts; ++i)
    {
        const auto port = first + i;

        if (! bindReceiver (port, newSettings.loopbackOnly))
            continue;

        listenLoopbackOnly = newSettings.loopbackOnly;
        requestedPort = first;
        listeningPort.store (port);
        listening.store (true);
        advertiser.advertise (port, newSettings.loopbackOnly);
        reportStatus (true,
                      port == first ? "Listening on port " + juce::String (port)
                                    : "Port " + juce::String (first) + " in use, listening on " + juce::String (port));
        return;
    }

    listening.store (false);
    listeningPort.store (0);
    const auto text = "Failed to bind to port " + juce::String (first) + " (or subsequent 9 ports)";
    reportStatus (false, text);
    ErrorHandler::getInstance().reportError ("OSC: " + text, ErrorHandler::Severity::Warning, ErrorHandler::Source::Config);
}

void OSCController::stopListening()
{
    if (! listening.load())
        return;

    advertiser.withdraw();
    guard.stop();
    streams.clear();
    listening.store (false);
    listeningPort.store (0);
    reportStatus (false, "Disabled");
}
