#include "remote/osc/OSCController.h"

#include "diagnostics/ErrorHandler.h"
#include "platform/GainScale.h"
#include "remote/osc/OSCDatagramCodec.h"
#include "remote/osc/OSCNumberCoercion.h"

namespace
{
bool hasOneArgument (const OSCDecodedMessage& message, char type)
{
    return message.arguments.size() == 1 && message.arguments.front().type == type;
}
} // namespace

OSCController::OSCController (AudioRouter& routerToUse, OSCSubscriptions::Clock clock)
    : streams (std::move (clock)), router (routerToUse)
{
    streams.onSend = [this] (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram)
    { sendTo (destinations, datagram); };
    streams.readMeterLevels = [this] (std::vector<float>& inputs, float& output)
    {
        if (readMeterLevels)
            readMeterLevels (inputs, output);
    };
    streams.onSubscribersChanged = [this] (int state, int meters)
    {
        if (onSubscribersChanged)
            onSubscribersChanged (state, meters);
    };
    guard.onMessage = [this] (const OSCDecodedMessage& message, const OSCEndpoint& from)
    { handleMessage (message, from); };
    advertiser.onStatusChanged = [this] (const juce::String& text)
    {
        if (onAdvertisingChanged)
            onAdvertisingChanged (text);
    };
    startTimer (1000);
}

OSCController::~OSCController()
{
    *alive = false;
    stopTimer();
    stopListening();
}

//==============================================================================
void OSCController::timerCallback()
{
    messageCount.store (0);
    streams.reportSubscribers(); // expiry shows without any traffic
}

void OSCController::handleMessage (const OSCDecodedMessage& message, const std::optional<OSCEndpoint>& sender)
{
    if (messageCount.fetch_add (1) > 999)
        return;

    // A far-away (perhaps forged) source gets nothing back but what the target gets.
    const auto saved = currentSender;
    currentSender = sender.has_value() && nearby.isNearby (*sender) ? sender : std::nullopt;
    dispatch (message);
    currentSender = saved;
}

void OSCController::dispatch (const Message& message)
{
    const auto& address = message.address;

    if (address == "/ping")
        answer (Message { "/pong", {} });
    else if (address == "/channel/select")
        handleChannelSelect (message);
    else if (address == "/channel/select/previous")
        handleChannelSelectStep (-1);
    else if (address == "/channel/select/next")
        handleChannelSelectStep (1);
    else if (address.startsWith ("/channel/") && address.endsWith ("/name"))
        handleChannelName (parseChannelNumber (address), message);
    else if (address == "/clip/reset" || (address.startsWith ("/channel/") && address.endsWith ("/clip/reset")))
        handleClipReset (address);
    else if (address == "/output/pair")
        handleOutputPair (message);
    else if (address == "/output/gain/db")
        handleGain (message, true);
    else if (address == "/output/gain/linear")
        handleGain (message, false);
    else if (address == "/output/dim" || address == "/output/mute")
        handleMonitorSwitch (message, address == "/output/dim");
    else if (address == "/device/input/select")
        handleDeviceSelect (true, message);
    else if (address == "/device/output/select")
        handleDeviceSelect (false, message);
    else if (address.startsWith ("/status/"))
        handleStatusQuery (address);
    else if (address == "/subscribe" || address == "/unsubscribe")
        handleSubscribe (message, OSCSubscriptions::Kind::state, address == "/subscribe");
    else if (address == "/meters/subscribe" || address == "/meters/unsubscribe")
        handleSubscribe (message, OSCSubscriptions::Kind::meters, address == "/meters/subscribe");
    else
        sendError ("Unknown OSC address: " + address);
}

//==============================================================================
void OSCController::handleChannelSelect (const Message& message)
{
    const auto k = OSCNumberCoercion::toInt (message, 0, 128);

    if (k.outcome == OSCNumberCoercion::Outcome::wrongType)
        return sendError ("/channel/select requires int argument");

    if (k.outcome == OSCNumberCoercion::Outcome::outOfRange)
        return sendError ("Channel out of range (0 = deselect, 1-128 = channels)");

    router.setSelectedInputChannel (k.value - 1);
    // The selection's own feedback (from the channel model) reaches the subscribers.
    answer (withArgument ("/status/selected-channel", OSCArgument::int32 (k.value)));
    post ([this, index = k.value - 1]
          {
              if (onSelectChannel)
                  onSelectChannel (index); });
}

void OSCController::handleChannelSelectStep (int delta)
{
    post ([this, delta, from = currentSender]
          {
              if (onStepChannel)
                  onStepChannel (delta);

              currentSender = from;
              sendSelectedChannel();
              currentSender.reset(); });
}

void OSCController::sendSelectedChannel()
{
    const auto value = withArgument ("/status/selected-channel", OSCArgument::int32 ((getSelectedChannel ? getSelectedChannel() : -1) + 1));

    answer (value);
}

int OSCController::parseChannelNumber (const juce::String& address)
{
    const auto segment = address.fromFirstOccurrenceOf ("/channel/", false, false).upToFirstOccurrenceOf ("/", false, false);
    const auto value = std::strtol (segment.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) std::numeric_limits<int>::min(), (long) std::numeric_limits<int>::max(), value);
}

juce::String OSCController::cleanChannelName (const juce::String& name)
{
    return name.substring (0, 64).removeCharacters ("\r\n\t").trim();
}

void OSCController::handleChannelName (int channelNumber, const Message& message)
{
    if (channelNumber < 1 || channelNumber > 128)
        return sendError ("Invalid channel for name (use 1-128)");

    if (! hasOneArgument (message, 's') && ! hasOneArgument (message, 'S'))
        return sendError ("/channel/<n>/name requires string argument");

    const auto name = cleanChannelName (message.arguments.front().text);
    sendFeedback ("/channel/" + juce::String (channelNumber) + "/name", name);

    post ([this, index = channelNumber - 1, name]
          {
              if (onRenameChannel)
                  onRenameChannel (index, name); });
}

void OSCController::handleOutputPair (const Message& message)
{
    const auto pair = OSCNumberCoercion::toInt (message, 0, 63);

    if (pair.outcome == OSCNumberCoercion::Outcome::wrongType)
        return sendError ("/output/pair requires int argument");

    if (pair.outcome == OSCNumberCoercion::Outcome::outOfRange)
        return sendError ("Output pair out of range (0-63)");

    router.setSelectedOutputPair (pair.value);
    sendFeedback ("/status/selected-output-pair", pair.value);

    post ([this, pair = pair.value]
          {
              if (onChooseOutputPair)
                  onChooseOutputPair (pair);

              // Whatever the window did, the chosen pair stays the routed one.
              router.setSelectedOutputPair (pair); });
}

void OSCController::handleGain (const Message& message, bool inDb)
{
    const auto value = inDb ? OSCNumberCoercion::toFloat (message, -100.0f, 20.0f)
                            : OSCNumberCoercion::toFloat (message, 0.0f, 10.0f);

    if (value.outcome == OSCNumberCoercion::Outcome::wrongType)
        return sendError (message.address + " requires float argument");

    if (value.outcome == OSCNumberCoercion::Outcome::outOfRange)
        return sendError (inDb ? "Gain out of range (-100 to +20 dB)" : "Gain out of range (0.0-10.0)");

    const auto gain = inDb ? GainScale::wireDbToGain (value.value) : value.value;
    router.setGain (gain);

    if (onGainSet)
        onGainSet (gain);

    sendFeedback ("/status/gain", inDb ? value.value : GainScale::gainToWireDb (gain));
}

void OSCController::handleMonitorSwitch (const Message& message, bool isDim)
{
    const juce::String status = isDim ? "/status/dim" : "/status/mute";
    const juce::String label = isDim ? "Dim" : "Mute";

    if (message.arguments.empty())
        return handleStatusQuery (status);

    const auto value = OSCNumberCoercion::toInt (message, 0, 1);

    if (value.outcome == OSCNumberCoercion::Outcome::wrongType)
        return sendError (message.address + " requires int argument");

    if (value.outcome == OSCNumberCoercion::Outcome::outOfRange)
        return sendError (label + " must be 0 or 1");

    // A request that changes nothing is still answered.
    if (const auto& set = isDim ? onSetDim : onSetMute; ! (set && set (value.value == 1)))
        handleStatusQuery (status);
}

void OSCController::handleClipReset (const juce::String& address)
{
    const auto all = address == "/clip/reset";
    const auto channelNumber = all ? 0 : parseChannelNumber (address);

    if (! all && (channelNumber < 1 || channelNumber > 128))
        return sendError ("Invalid channel for clip reset (use 1-128)");

    if (onResetClip)
        onResetClip (channelNumber - 1); // -1 for all
}

void OSCController::handleDeviceSelect (bool isInput, const Message& message)
{
    const juce::String kind = isInput ? "input" : "output";

    if (! hasOneArgument (message, 's') && ! hasOneArgument (message, 'S'))
        return sendError ("/device/" + kind + "/select requires string argument");

    const auto name = message.arguments.front().text;

    if (! (isDeviceAvailable && isDeviceAvailable (name, isInput)))
        return sendError ("Device not found: " + name);

    sendFeedback ("/device/" + kind + "/selected", name);

    post ([this, isInput, name]
          {
              if (onChooseDevice)
                  onChooseDevice (isInput, name); });
}

void OSCController::handleStatusQuery (const juce::String& address)
{
    if (address == "/status/selected-channel")
        sendSelectedChannel();
    else if (address == "/status/selected-output-pair")
        answer (withArgument (address, OSCArgument::int32 (router.getSelectedOutputPair())));
    else if (address == "/status/gain")
        answer (withArgument (address, OSCArgument::float32 (GainScale::gainToWireDb (router.getGain()))));
    else if (address == "/status/channel-count")
        answer (withArgument (address, OSCArgument::int32 (getChannelCount ? getChannelCount() : 0)));
    else if (address == "/status/dim" || address == "/status/mute")
        answer (withArgument (address, OSCArgument::int32 ((address == "/status/dim" ? router.isDimmed() : router.isMuted()) ? 1 : 0)));
    else if (address == "/status/clipped")
    {
        Message reply { address, {} };

        for (const auto channel : getClippedChannels ? getClippedChannels() : juce::Array<int>())
            reply.arguments.push_back (OSCArgument::int32 (channel));

        answer (reply);
    }
    else
        sendError ("Unknown status query: " + address);
}

void OSCController::handleSubscribe (const Message& request, OSCSubscriptions::Kind kind, bool subscribe)
{
    // Only a nearby sender can be subscribed: a forged far-away source gets no stream.
    if (! currentSender.has_value())
        return;

    auto client = *currentSender;

    if (! request.arguments.empty())
    {
        const auto port = OSCNumberCoercion::toInt (request, 1, 65535);

        if (port.outcome == OSCNumberCoercion::Outcome::wrongType)
            return sendError (request.address + " requires int argument");

        if (port.outcome == OSCNumberCoercion::Outcome::outOfRange)
            return sendError ("Port out of range (1-65535)");

        client.port = port.value;
    }

    streams.request (kind, client, subscribe, OSCDestinationSet::forAnswer (feedbackTarget, currentSender));
}

//==============================================================================
OSCDecodedMessage OSCController::withArgument (const juce::String& address, OSCArgument argument)
{
    Message m { address, {} };
    m.arguments.push_back (std::move (argument));
    return m;
}

void OSCController::sendStateFeedback (const Message& feedback)
{
    if (applyingRemoteChange)
    {
        // A request's posted part: its sender has had the reply. The selection the window
        // ends with goes to the target (as it always has) and to the subscribers; every
        // other change was already reported in full by the request itself.
        if (feedback.address == "/status/selected-channel")
            sendTo (OSCDestinationSet::forStateFeedback (feedbackTarget, std::nullopt, streams.getSubscriptions()), feedback);

        return;
    }

    sendTo (OSCDestinationSet::forStateFeedback (feedbackTarget, currentSender, streams.getSubscriptions()), feedback);
}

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

void OSCController::post (std::function<void()> call)
{
    juce::MessageManager::callAsync ([this, token = alive, call = std::move (call)]
                                     {
                                         if (! *token)
                                             return;

                                         applyingRemoteChange = true;
                                         call();
                                         applyingRemoteChange = false; });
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
