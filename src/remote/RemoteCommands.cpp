/*
 * Routes each incoming remote request by its address to a handler that validates the argument,
 * sends an /error reply when the check fails, and otherwise asks an owner hook for the change.
 * Monitor-section, link and reference addresses go to the owned MonitorCommands. Replies and
 * reports fan out to every registered transport. The constructor wires the monitor's outputs and
 * its gain and channel-count needs back into this object, so both share one path to the
 * transports. As in the monitor, an unset hook or one that reports no change makes the handler
 * answer with the current status, and statusOf and snapshot read state through getters with fixed
 * defaults.
 */
#include "remote/RemoteCommands.h"

#include "platform/GainScale.h"
#include "remote/NumberCoercion.h"

#include <cstdlib>
#include <limits>

namespace
{
// Requires exactly one argument of the given OSC type tag; unlike numbers, nothing is converted.
bool hasOneArgument (const RemoteMessage& message, char type)
{
    return message.arguments.size() == 1 && message.arguments.front().type == type;
}

bool hasOneString (const RemoteMessage& message)
{
    // Both 's' and 'S' carry text.
    return hasOneArgument (message, 's') || hasOneArgument (message, 'S');
}

template <typename Hook, typename... Args>
bool changed (const Hook& hook, Args&&... args)
{
    return hook && hook (std::forward<Args> (args)...);
}
} // namespace

RemoteCommands::RemoteCommands()
{
    // These lambdas capture this and read getGain and getChannelCount when called, so hooks
    // assigned after construction still reach the monitor.
    monitor.onReply = [this] (const Message& message, ChangeOrigin origin)
    { reply (message, origin); };
    monitor.onReport = [this] (const Message& change, ChangeOrigin origin)
    { report (change, origin); };
    monitor.onQuery = [this] (const juce::String& address, ChangeOrigin origin)
    { handleStatusQuery (address, origin); };
    // Uses the same unity-gain default that statusOf uses for /status/gain.
    monitor.getGain = [this]
    { return getGain ? getGain() : 1.0f; };
    monitor.getChannelCount = [this]
    { return getChannelCount ? getChannelCount() : 0; };
}

RemoteMessage RemoteCommands::withArgument (const juce::String& address, RemoteArgument argument)
{
    Message m { address, {} };
    m.arguments.push_back (std::move (argument));
    return m;
}

// Answers and change reports go to each transport in turn; with no transports registered, they are
// dropped.
void RemoteCommands::reply (const Message& message, ChangeOrigin origin)
{
    for (auto* transport : transports)
        transport->replied (message, origin);
}

void RemoteCommands::report (const RemoteMessage& change, ChangeOrigin origin)
{
    for (auto* transport : transports)
        transport->reported (change, origin);
}

//==============================================================================
void RemoteCommands::handle (const RemoteMessage& request, ChangeOrigin origin)
{
    const auto& address = request.address;

    // Order matters: the exact /channel/select forms are tested before the general
    // /channel/<n>/name pattern. Any address under /status/ that no earlier branch takes becomes a
    // status query, which rejects unknown ones.
    if (address == "/ping")
        reply (Message { "/pong", {} }, origin);
    else if (address == "/channel/select")
        handleChannelSelect (request, origin);
    else if (address == "/channel/select/previous")
        handleChannelSelectStep (-1, origin);
    else if (address == "/channel/select/next")
        handleChannelSelectStep (1, origin);
    else if (address.startsWith ("/channel/") && address.endsWith ("/name"))
        handleChannelName (parseChannelNumber (address), request, origin);
    else if (address == "/clip/reset" || (address.startsWith ("/channel/") && address.endsWith ("/clip/reset")))
        handleClipReset (address, origin);
    else if (address == "/output/pair")
        handleOutputPair (request, origin);
    else if (address == "/output/gain/db")
        handleGain (request, true, origin);
    else if (address == "/output/gain/linear")
        handleGain (request, false, origin);
    else if (MonitorCommands::isRequest (address))
        monitor.handle (request, origin);
    else if (address == "/output/dim" || address == "/output/mute")
        handleMonitorSwitch (request, address == "/output/dim", origin);
    else if (address == "/device/input/select")
        handleDeviceSelect (true, request, origin);
    else if (address == "/device/output/select")
        handleDeviceSelect (false, request, origin);
    else if (address.startsWith ("/status/"))
        handleStatusQuery (address, origin);
    else
        sendError ("Unknown OSC address: " + address, origin);
}

//==============================================================================
void RemoteCommands::handleChannelSelect (const Message& message, ChangeOrigin origin)
{
    // Values 0 to 128 become indexes -1 to 127, so 0 deselects and 5 selects index 4.
    const auto k = NumberCoercion::toInt (message, 0, 128);

    if (k.outcome == NumberCoercion::Outcome::wrongType)
        return sendError ("/channel/select requires int argument", origin);

    if (k.outcome == NumberCoercion::Outcome::outOfRange)
        return sendError ("Channel out of range (0 = deselect, 1-128 = channels)", origin);

    // A remote selection sets, it never toggles; 0 deselects.
    if (! changed (selectChannel, k.value - 1, origin))
        handleStatusQuery ("/status/selected-channel", origin);
}

void RemoteCommands::handleChannelSelectStep (int delta, ChangeOrigin origin)
{
    // delta is -1 for previous and 1 for next. A step that is unset or changes nothing is answered
    // with the current selection.
    if (! changed (stepChannel, delta, origin))
        handleStatusQuery ("/status/selected-channel", origin);
}

int RemoteCommands::parseChannelNumber (const juce::String& address)
{
    // Takes the segment after /channel/ up to the next slash, so /channel/12/name gives 12. strtol
    // stops at the first non-digit, so "3x" reads as 3 and a non-numeric segment gives 0.
    const auto segment = address.fromFirstOccurrenceOf ("/channel/", false, false).upToFirstOccurrenceOf ("/", false, false);
    const auto value = std::strtol (segment.toRawUTF8(), nullptr, 10);
    // Huge values are clamped to the int range, so the callers' 1–128 checks still reject them.
    return (int) juce::jlimit ((long) std::numeric_limits<int>::min(), (long) std::numeric_limits<int>::max(), value);
}

juce::String RemoteCommands::cleanChannelName (const juce::String& name)
{
    // Cuts the name to 64 characters before removing CR, LF and tab and trimming, so the result
    // can be shorter than 64 but never longer.
    return name.substring (0, 64).removeCharacters ("\r\n\t").trim();
}

void RemoteCommands::handleChannelName (int channelNumber, const Message& message, ChangeOrigin origin)
{
    if (channelNumber < 1 || channelNumber > 128)
        return sendError ("Invalid channel for name (use 1-128)", origin);

    if (! hasOneString (message))
        return sendError ("/channel/<n>/name requires string argument", origin);

    const auto name = cleanChannelName (message.arguments.front().text);

    // An unchanged name is echoed on its request address in its cleaned form, not as it was sent.
    if (! changed (renameChannel, channelNumber - 1, name, origin))
        reply (withArgument ("/channel/" + juce::String (channelNumber) + "/name", RemoteArgument::string (name)), origin);
}

void RemoteCommands::handleOutputPair (const Message& message, ChangeOrigin origin)
{
    // Unlike the speakers B pair, there is no -1 for "none" here.
    const auto pair = NumberCoercion::toInt (message, 0, 63);

    if (pair.outcome == NumberCoercion::Outcome::wrongType)
        return sendError ("/output/pair requires int argument", origin);

    if (pair.outcome == NumberCoercion::Outcome::outOfRange)
        return sendError ("Output pair out of range (0-63)", origin);

    if (! changed (choosePair, pair.value, origin))
        handleStatusQuery ("/status/selected-output-pair", origin);
}

void RemoteCommands::handleGain (const Message& message, bool inDb, ChangeOrigin origin)
{
    // dB values are converted with GainScale::wireDbToGain before setGain, so the hook always
    // receives linear gain; linear values from 0 to 10 pass through unchanged.
    const auto value = inDb ? NumberCoercion::toFloat (message, -100.0f, 20.0f)
                            : NumberCoercion::toFloat (message, 0.0f, 10.0f);

    if (value.outcome == NumberCoercion::Outcome::wrongType)
        return sendError (message.address + " requires float argument", origin);

    if (value.outcome == NumberCoercion::Outcome::outOfRange)
        return sendError (inDb ? "Gain out of range (-100 to +20 dB)" : "Gain out of range (0.0-10.0)", origin);

    if (! changed (setGain, inDb ? GainScale::wireDbToGain (value.value) : value.value, origin))
        handleStatusQuery ("/status/gain", origin);
}

void RemoteCommands::handleMonitorSwitch (const Message& message, bool isDim, ChangeOrigin origin)
{
    const juce::String status = isDim ? "/status/dim" : "/status/mute";
    const juce::String label = isDim ? "Dim" : "Mute";

    // With no argument, the request is a status query.
    if (message.arguments.empty())
        return handleStatusQuery (status, origin);

    const auto value = NumberCoercion::toInt (message, 0, 1);

    if (value.outcome == NumberCoercion::Outcome::wrongType)
        return sendError (message.address + " requires int argument", origin);

    if (value.outcome == NumberCoercion::Outcome::outOfRange)
        return sendError (label + " must be 0 or 1", origin);

    // A request that changes nothing is still answered.
    if (! changed (isDim ? setDim : setMute, value.value == 1, origin))
        handleStatusQuery (status, origin);
}

void RemoteCommands::handleClipReset (const juce::String& address, ChangeOrigin origin)
{
    // The bare address resets every channel: channelNumber 0 becomes index -1. No reply is sent,
    // except an error for a bad channel.
    const auto all = address == "/clip/reset";
    const auto channelNumber = all ? 0 : parseChannelNumber (address);

    if (! all && (channelNumber < 1 || channelNumber > 128))
        return sendError ("Invalid channel for clip reset (use 1-128)", origin);

    if (resetClip)
        resetClip (channelNumber - 1); // -1 for all
}

void RemoteCommands::handleDeviceSelect (bool isInput, const Message& message, ChangeOrigin origin)
{
    const juce::String kind = isInput ? "input" : "output";

    if (! hasOneString (message))
        return sendError ("/device/" + kind + "/select requires string argument", origin);

    const auto name = message.arguments.front().text;

    // With the availability hook unset, every name counts as not found.
    if (! (isDeviceAvailable && isDeviceAvailable (name, isInput)))
        return sendError ("Device not found: " + name, origin);

    // When nothing changes, the reply carries the device now in use, or the requested name when no
    // getter is wired.
    if (! changed (chooseDevice, isInput, name, origin))
        reply (withArgument ("/device/" + kind + "/selected", RemoteArgument::string (getDevice ? getDevice (isInput) : name)), origin);
}

//==============================================================================
RemoteMessage RemoteCommands::statusOf (const juce::String& address) const
{
    // An unset getter reads as off (0).
    const auto flag = [] (const std::function<bool()>& get)
    { return RemoteArgument::int32 (get && get() ? 1 : 0); };

    if (address == "/status/selected-channel")
        return withArgument (address, RemoteArgument::int32 ((getSelectedChannel ? getSelectedChannel() : -1) + 1));
    if (address == "/status/selected-output-pair")
        return withArgument (address, RemoteArgument::int32 (getPair ? getPair() : 0));
    if (address == "/status/gain")
        return withArgument (address, RemoteArgument::float32 (GainScale::gainToWireDb (getGain ? getGain() : 1.0f)));
    if (address == "/status/channel-count")
        return withArgument (address, RemoteArgument::int32 (getChannelCount ? getChannelCount() : 0));
    if (address == "/status/dim")
        return withArgument (address, flag (isDimmed));
    if (address == "/status/mute")
        return withArgument (address, flag (isMuted));
    if (MonitorCommands::isStatus (address))
        return monitor.statusOf (address);

    // The remaining addresses are lists: output-pair names for /status/output-pairs, and the
    // clipped channel numbers for any other address. Only known addresses may therefore reach this
    // point.
    Message list { address, {} };

    if (address == "/status/output-pairs")
    {
        for (const auto& name : getPairNames ? getPairNames() : juce::StringArray())
            list.arguments.push_back (RemoteArgument::string (name));

        return list;
    }

    for (const auto channel : getClippedChannels ? getClippedChannels() : juce::Array<int>())
        list.arguments.push_back (RemoteArgument::int32 (channel));

    return list;
}

void RemoteCommands::handleStatusQuery (const juce::String& address, ChangeOrigin origin)
{
    // The addresses statusOf answers itself; anything else must be a monitor status, or it is an
    // error.
    static const juce::StringArray known { "/status/selected-channel", "/status/selected-output-pair", "/status/output-pairs", "/status/gain", "/status/channel-count", "/status/dim", "/status/mute", "/status/clipped" };

    if (! known.contains (address) && ! MonitorCommands::isStatus (address))
        return sendError ("Unknown status query: " + address, origin);

    reply (statusOf (address), origin);
}

std::vector<RemoteMessage> RemoteCommands::snapshot() const
{
    // Builds a new vector in a fixed order: this object's statuses, then the monitor's, then both
    // selected devices (input first, an empty name without a getter), then one name per channel up
    // to the channel count.
    std::vector<Message> state;

    for (const auto* address : { "/status/channel-count", "/status/selected-channel", "/status/output-pairs", "/status/selected-output-pair", "/status/gain", "/status/dim", "/status/mute", "/status/clipped" })
        state.push_back (statusOf (address));

    monitor.addSnapshot (state);

    for (const auto isInput : { true, false })
        state.push_back (withArgument (juce::String ("/device/") + (isInput ? "input" : "output") + "/selected",
                                       RemoteArgument::string (getDevice ? getDevice (isInput) : juce::String())));

    for (int i = 0; i < (getChannelCount ? getChannelCount() : 0); ++i)
        state.push_back (withArgument ("/channel/" + juce::String (i + 1) + "/name",
                                       RemoteArgument::string (getChannelName ? getChannelName (i) : juce::String())));

    return state;
}
