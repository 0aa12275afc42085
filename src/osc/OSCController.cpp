/*
 * Receives OSC requests, checks their arguments, sets routing state on the AudioRouter directly
 * and hands the rest to hooks, answering through the feedback sender. Messages are taken out of
 * bundles, counted against a one-second rate window and sorted by address in dispatch. Selection,
 * step, rename, pair and device hooks run later through post; gain, dim, mute and clip hooks run
 * at once. Listening uses two sockets: the guard holds the public port and relays checked
 * datagrams to a loopback port that the framework's receiver reads.
 */
#include "osc/OSCController.h"

#include "diagnostics/ErrorHandler.h"
#include "platform/GainScale.h"

#include <arpa/inet.h>
#include <cmath>
#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
// True only for exactly one argument of the given type, so an extra argument also fails the
// request.
bool hasOneArgument (const juce::OSCMessage& message, juce::OSCType type)
{
    return message.size() == 1 && message[0].getType() == type;
}
} // namespace

OSCController::OSCController (AudioRouter& routerToUse)
    : router (routerToUse)
{
    receiver.addListener (this);
    // Starts the one-second window of the rate limit, which timerCallback clears.
    startTimer (1000);
}

OSCController::~OSCController()
{
    *alive = false;
    stopTimer();
    receiver.removeListener (this);
    stopListening();
    sender.disconnect();
}

//==============================================================================
void OSCController::timerCallback()
{
    // Opens a new window, in which up to 1000 more messages are handled before the next tick.
    messageCount.store (0);
}

void OSCController::oscBundleReceived (const juce::OSCBundle& bundle)
{
    for (const auto& element : bundle)
    {
        // Nested bundles are walked recursively, and every message inside counts against the rate
        // limit on its own. The bundle's time tag is not read.
        if (element.isMessage())
            oscMessageReceived (element.getMessage());
        else if (element.isBundle())
            oscBundleReceived (element.getBundle());
    }
}

void OSCController::oscMessageReceived (const juce::OSCMessage& message)
{
    // fetch_add returns the count before this message, so counts 0 to 999 pass. That allows 1000
    // messages per window; later ones are dropped and no error is sent.
    if (messageCount.fetch_add (1) > 999)
        return;

    dispatch (message);
}

void OSCController::dispatch (const juce::OSCMessage& message)
{
    // Addresses are compared exactly and case-sensitively, with no OSC pattern wildcards expanded.
    // An address that matches no branch gets an /error reply.
    const auto address = message.getAddressPattern().toString();

    if (address == "/ping")
    {
        if (feedbackConnected.load())
            send (juce::OSCMessage ("/pong"));
    }
    else if (address == "/channel/select")
        handleChannelSelect (message);
    else if (address == "/channel/select/previous")
        handleChannelSelectPrevious();
    else if (address == "/channel/select/next")
        handleChannelSelectNext();
    else if (address.startsWith ("/channel/") && address.endsWith ("/name"))
        handleChannelName (parseChannelNumber (address), message);
    else if (address == "/clip/reset" || (address.startsWith ("/channel/") && address.endsWith ("/clip/reset")))
        handleClipReset (address);
    else if (address == "/output/pair")
        handleOutputPair (message);
    else if (address == "/output/gain/db")
        handleGainDb (message);
    else if (address == "/output/gain/linear")
        handleGainLinear (message);
    else if (address == "/output/dim" || address == "/output/mute")
        handleMonitorSwitch (message, address == "/output/dim");
    else if (address == "/device/input/select")
        handleDeviceSelect (true, message);
    else if (address == "/device/output/select")
        handleDeviceSelect (false, message);
    else if (address.startsWith ("/status/"))
        handleStatusQuery (address);
    else
        sendError ("Unknown OSC address: " + address);
}

//==============================================================================
void OSCController::handleChannelSelect (const juce::OSCMessage& message)
{
    if (! hasOneArgument (message, juce::OSCTypes::int32))
        return sendError ("/channel/select requires int argument");

    const auto k = message[0].getInt32();

    // The unsigned cast turns negatives into huge values, so one test keeps 0 to 128. For example,
    // k = -3 becomes 4294967293 and is refused, k = 0 deselects as index -1, and k = 128 selects
    // index 127.
    if ((juce::uint32) k > 128u)
        return sendError ("Channel out of range (0 = deselect, 1-128 = channels)");

    // The router and the feedback change now; the window's hook runs later, after the reply.
    router.setSelectedInputChannel (k - 1);
    sendFeedback ("/status/selected-channel", k);
    post ([this, k]
          {
              if (onSelectChannel)
                  onSelectChannel (k - 1); });
}

void OSCController::handleChannelSelectPrevious()
{
    // The whole step is posted, so the selection reported afterwards is read back only after the
    // hook has moved it.
    post ([this]
          {
              if (onStepChannel)
                  onStepChannel (-1);

              sendSelectedChannel(); });
}

void OSCController::handleChannelSelectNext()
{
    post ([this]
          {
              if (onStepChannel)
                  onStepChannel (1);

              sendSelectedChannel(); });
}

void OSCController::sendSelectedChannel()
{
    // Reported as a channel number: index -1, or no hook, gives 0, and index 4 gives 5.
    sendFeedback ("/status/selected-channel", (getSelectedChannel ? getSelectedChannel() : -1) + 1);
}

int OSCController::parseChannelNumber (const juce::String& address)
{
    const auto segment = address.fromFirstOccurrenceOf ("/channel/", false, false).upToFirstOccurrenceOf ("/", false, false);
    // strtol reads leading digits like atoi: "12" gives 12 and "x" gives 0, which callers refuse.
    // The clamp keeps an out-of-range long within int.
    const auto value = std::strtol (segment.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) std::numeric_limits<int>::min(), (long) std::numeric_limits<int>::max(), value);
}

juce::String OSCController::cleanChannelName (const juce::String& name)
{
    // The name is cut to 64 characters before CR, LF and tab are removed and the ends trimmed, so
    // the result can be shorter: "  Kick\n" becomes "Kick".
    return name.substring (0, 64).removeCharacters ("\r\n\t").trim();
}

void OSCController::handleChannelName (int channelNumber, const juce::OSCMessage& message)
{
    if (channelNumber < 1 || channelNumber > 128)
        return sendError ("Invalid channel for name (use 1-128)");

    if (! hasOneArgument (message, juce::OSCTypes::string))
        return sendError ("/channel/<n>/name requires string argument");

    const auto name = cleanChannelName (message[0].getString());
    sendFeedback ("/channel/" + juce::String (channelNumber) + "/name", name);

    post ([this, index = channelNumber - 1, name]
          {
              if (onRenameChannel)
                  onRenameChannel (index, name); });
}

void OSCController::handleOutputPair (const juce::OSCMessage& message)
{
    if (! hasOneArgument (message, juce::OSCTypes::int32))
        return sendError ("/output/pair requires int argument");

    const auto pair = message[0].getInt32();

    // Uses the same unsigned test as channel selection: only 0 to 63 pass, and -1 wraps and is
    // refused.
    if ((juce::uint32) pair >= 64u)
        return sendError ("Output pair out of range (0-63)");

    router.setSelectedOutputPair (pair);
    sendFeedback ("/status/selected-output-pair", pair);

    post ([this, pair]
          {
              if (onChooseOutputPair)
                  onChooseOutputPair (pair);

              // Whatever the window did, the chosen pair stays the routed one.
              router.setSelectedOutputPair (pair); });
}

void OSCController::handleGainDb (const juce::OSCMessage& message)
{
    if (! hasOneArgument (message, juce::OSCTypes::float32))
        return sendError ("/output/gain/db requires float argument");

    const auto dB = message[0].getFloat32();

    // Written negated so that a NaN, for which every comparison is false, is refused with the
    // out-of-range error.
    if (! (dB >= -100.0f && dB <= 20.0f))
        return sendError ("Gain out of range (-100 to +20 dB)");

    const auto gain = GainScale::wireDbToGain (dB);
    router.setGain (gain);

    // Unlike the posted hooks, the fader hook runs within this call, before the reply.
    if (onGainSet)
        onGainSet (gain);

    // The dB value is echoed as received, not recomputed from the gain.
    sendFeedback ("/status/gain", dB);
}

void OSCController::handleGainLinear (const juce::OSCMessage& message)
{
    if (! hasOneArgument (message, juce::OSCTypes::float32))
        return sendError ("/output/gain/linear requires float argument");

    const auto gain = message[0].getFloat32();

    if (! (gain >= 0.0f && gain <= 10.0f))
        return sendError ("Gain out of range (0.0-10.0)");

    router.setGain (gain);

    if (onGainSet)
        onGainSet (gain);

    sendFeedback ("/status/gain", GainScale::gainToWireDb (gain));
}

void OSCController::handleMonitorSwitch (const juce::OSCMessage& message, bool isDim)
{
    const juce::String status = isDim ? "/status/dim" : "/status/mute";
    const juce::String label = isDim ? "Dim" : "Mute";

    // With no argument, the address acts as a query of the current state.
    if (message.isEmpty())
        return handleStatusQuery (status);

    // Only an int32 argument is taken: a float 1.0, or more than one argument, gets the int error.
    const auto value = message.size() == 1 ? readInt (message[0]) : std::nullopt;

    if (! value)
        return sendError (message.getAddressPattern().toString() + " requires int argument");

    if (*value != 0 && *value != 1)
        return sendError (label + " must be 0 or 1");

    // A request that changes nothing is still answered.
    if (const auto& set = isDim ? onSetDim : onSetMute; ! (set && set (*value == 1)))
        handleStatusQuery (status);
}

void OSCController::handleClipReset (const juce::String& address)
{
    const auto all = address == "/clip/reset";
    // The global address maps to 0, so the hook gets -1. "/channel/5/clip/reset" gives 5, which
    // becomes index 4. No feedback follows a reset.
    const auto channelNumber = all ? 0 : parseChannelNumber (address);

    if (! all && (channelNumber < 1 || channelNumber > 128))
        return sendError ("Invalid channel for clip reset (use 1-128)");

    if (onResetClip)
        onResetClip (channelNumber - 1); // -1 for all
}

void OSCController::handleDeviceSelect (bool isInput, const juce::OSCMessage& message)
{
    const juce::String kind = isInput ? "input" : "output";

    if (! hasOneArgument (message, juce::OSCTypes::string))
        return sendError ("/device/" + kind + "/select requires string argument");

    const auto name = message[0].getString();

    // Without an availability hook, every device name is refused.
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
        sendFeedback (address, router.getSelectedOutputPair());
    else if (address == "/status/gain")
        sendFeedback (address, GainScale::gainToWireDb (router.getGain()));
    else if (address == "/status/channel-count")
        sendFeedback (address, getChannelCount ? getChannelCount() : 0);
    else if (address == "/status/dim" || address == "/status/mute")
        sendFeedback (address, (address == "/status/dim" ? router.isDimmed() : router.isMuted()) ? 1 : 0);
    else if (address == "/status/clipped")
        sendFeedback (address, getClippedChannels ? getClippedChannels() : juce::Array<int>());
    else
        sendError ("Unknown status query: " + address);
}

//==============================================================================
void OSCController::sendFeedback (const juce::String& address, const juce::String& value)
{
    if (feedbackConnected.load())
        send (juce::OSCMessage (juce::OSCAddressPattern (address), value));
}

void OSCController::sendFeedback (const juce::String& address, int value)
{
    if (feedbackConnected.load())
        send (juce::OSCMessage (juce::OSCAddressPattern (address), (juce::int32) value));
}

void OSCController::sendFeedback (const juce::String& address, float value)
{
    if (feedbackConnected.load())
        send (juce::OSCMessage (juce::OSCAddressPattern (address), value));
}

void OSCController::sendFeedback (const juce::String& address, const juce::Array<int>& values)
{
    // There is no connection check here because send does it, so an empty list still goes out as a
    // message with no arguments when feedback is connected.
    juce::OSCMessage message { juce::OSCAddressPattern (address) };

    for (const auto value : values)
        message.addInt32 ((juce::int32) value);

    send (message);
}

void OSCController::send (const juce::OSCMessage& message)
{
    if (feedbackConnected.load())
        sender.send (message); // a failed send is not reported
}

void OSCController::post (std::function<void()> call)
{
    // The token is a shared copy of alive, so it outlives the controller. The call captures this
    // and runs only while the destructor has not yet cleared the token.
    juce::MessageManager::callAsync ([token = alive, call = std::move (call)]
                                     {
                                         if (*token)
                                             call(); });
}

//==============================================================================
void OSCController::setFeedbackTarget (const juce::String& ip, int port)
{
    feedbackIP = ip;
    feedbackPort = port;
    // Feedback stays off between the disconnect and a successful connect. A port outside 1 to
    // 65535, or an empty IP, leaves it off, and every feedback and error message is then dropped.
    sender.disconnect();
    feedbackConnected.store (false);

    if (port > 0 && port <= 65535 && ip.isNotEmpty())
        feedbackConnected.store (sender.connect (ip, port));
}

void OSCController::reportStatus (bool isNowListening, const juce::String& text)
{
    if (onStatusChanged)
        onStatusChanged (isNowListening, text);
}

bool OSCController::bindReceiver (int port)
{
    // Port 0 would bind a port of the system's choosing; outside the range is a failure.
    if (port < 1 || port > 65535)
        return false;

    receiver.disconnect();
    guard.stop();
    // A probe socket bound to loopback port 0 lets the system pick a free port, which getsockname
    // then reads back.
    socket = std::make_unique<juce::DatagramSocket> (false);

    // The framework's receiver gets a loopback port of the system's choosing, to which
    // the guard passes on the well-formed datagrams of the public port.
    sockaddr_in loopback {};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (loopback);
    const auto handle = socket->getRawSocketHandle();

    if (::bind (handle, (sockaddr*) &loopback, sizeof (loopback)) != 0 || ::getsockname (handle, (sockaddr*) &loopback, &length) != 0)
    {
        socket.reset();
        return false;
    }

    // The socket is bound now; the framework only needs to be told so.
    const auto relayPort = (int) ntohs (loopback.sin_port);
    // Replacing the pointer closes the probe socket, which frees relayPort for the framework
    // socket bound to 127.0.0.1.
    socket = std::make_unique<juce::DatagramSocket> (false);

    if (! socket->bindToPort (relayPort, "127.0.0.1") || ! receiver.connectToSocket (*socket) || ! guard.start (port, relayPort))
    {
        // If any step fails, all three are undone, leaving neither socket nor guard thread
        // running, so the caller can try another port.
        receiver.disconnect();
        guard.stop();
        socket.reset();
        return false;
    }

    return true;
}

void OSCController::applySettings (const OSCSettings& newSettings)
{
    setFeedbackTarget (newSettings.feedbackIP, newSettings.feedbackPort);

    if (! newSettings.enabled)
        return stopListening();

    // A receiver already running on the same port is kept, so applying unchanged settings does not
    // rebind.
    if (listening.load() && listeningPort.load() == newSettings.listenPort)
        return;

    stopListening();

    const auto first = newSettings.listenPort;
    // Ten ports, first to first + 9, are tried unless first + 9 could overflow int; in that case
    // only first is tried. Example: if 9000 cannot be bound and 9001 can, the status reads "Port
    // 9000 in use, listening on 9001".
    const auto attempts = first >= std::numeric_limits<int>::max() - 8 ? 1 : 10;

    for (int i = 0; i < attempts; ++i)
    {
        const auto port = first + i;

        if (! bindReceiver (port))
            continue;

        listeningPort.store (port);
        listening.store (true);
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
    // Returning early keeps the "Disabled" status from being reported when nothing was listening.
    if (! listening.load())
        return;

    // The guard stops first, so its thread stops relaying before the loopback receiver and socket
    // are closed.
    guard.stop();
    receiver.disconnect();
    socket.reset();
    listening.store (false);
    listeningPort.store (0);
    reportStatus (false, "Disabled");
}
