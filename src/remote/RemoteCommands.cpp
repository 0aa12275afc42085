#include "remote/RemoteCommands.h"

#include "platform/GainScale.h"
#include "remote/NumberCoercion.h"

#include <cstdlib>
#include <limits>

namespace
{
bool hasOneArgument (const RemoteMessage& message, char type)
{
    return message.arguments.size() == 1 && message.arguments.front().type == type;
}

bool hasOneString (const RemoteMessage& message)
{
    return hasOneArgument (message, 's') || hasOneArgument (message, 'S');
}

template <typename Hook, typename... Args>
bool changed (const Hook& hook, Args&&... args)
{
    return hook && hook (std::forward<Args> (args)...);
}

/** The monitor section's rows: an address with no argument asks for its status. */
struct MonitorRow
{
    enum class Kind
    {
        flag,
        pair,
        trim
    };

    const char* address;
    const char* status;
    Kind kind;
    const char* rangeError;
    MonitorSection::Switch which;
    bool speakersB;
};

using Switch = MonitorSection::Switch;
using Kind = MonitorRow::Kind;

const MonitorRow monitorRows[] {
    { "/output/mono", "/status/mono", Kind::flag, "Mono must be 0 or 1", Switch::mono, false },
    { "/output/swap", "/status/swap", Kind::flag, "Swap must be 0 or 1", Switch::swap, false },
    { "/output/polarity/left", "/status/polarity/left", Kind::flag, "Polarity must be 0 or 1", Switch::polarityLeft, false },
    { "/output/polarity/right", "/status/polarity/right", Kind::flag, "Polarity must be 0 or 1", Switch::polarityRight, false },
    { "/output/speakers", "/status/speakers", Kind::flag, "Speakers must be 0 (A) or 1 (B)", Switch::speakersB, false },
    { "/output/speakers/b/pair", "/status/speakers/b/pair", Kind::pair, "Output pair out of range (-1 = none, 0-63)", Switch::speakersB, true },
    { "/output/speakers/a/trim", "/status/speakers/a/trim", Kind::trim, "Trim out of range (-20 to +6 dB)", Switch::speakersB, false },
    { "/output/speakers/b/trim", "/status/speakers/b/trim", Kind::trim, "Trim out of range (-20 to +6 dB)", Switch::speakersB, true },
};

const MonitorRow* findRow (const juce::String& address, bool byStatus)
{
    for (const auto& row : monitorRows)
        if (address == (byStatus ? row.status : row.address))
            return &row;

    return nullptr;
}
} // namespace

RemoteMessage RemoteCommands::withArgument (const juce::String& address, RemoteArgument argument)
{
    Message m { address, {} };
    m.arguments.push_back (std::move (argument));
    return m;
}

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

void RemoteCommands::reportSwitch (MonitorSection::Switch which, bool on, ChangeOrigin origin)
{
    for (const auto& row : monitorRows)
        if (row.kind == Kind::flag && row.which == which)
            report (row.status, on ? 1 : 0, origin);
}

void RemoteCommands::reportTrim (bool speakersB, float dB, ChangeOrigin origin)
{
    for (const auto& row : monitorRows)
        if (row.kind == Kind::trim && row.speakersB == speakersB)
            report (row.status, dB, origin);
}

//==============================================================================
void RemoteCommands::handle (const RemoteMessage& request, ChangeOrigin origin)
{
    const auto& address = request.address;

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
    else if (address.startsWith ("/channel/") && address.endsWith ("/link"))
        handleChannelLink (parseChannelNumber (address), request, origin);
    else if (address == "/output/gain/reference" || address == "/output/gain/reference/set")
        handleReference (request, address.endsWith ("/set"), origin);
    else if (findRow (address, false) != nullptr)
        handleMonitorRow (request, origin);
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
    if (! changed (stepChannel, delta, origin))
        handleStatusQuery ("/status/selected-channel", origin);
}

int RemoteCommands::parseChannelNumber (const juce::String& address)
{
    const auto segment = address.fromFirstOccurrenceOf ("/channel/", false, false).upToFirstOccurrenceOf ("/", false, false);
    const auto value = std::strtol (segment.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) std::numeric_limits<int>::min(), (long) std::numeric_limits<int>::max(), value);
}

juce::String RemoteCommands::cleanChannelName (const juce::String& name)
{
    return name.substring (0, 64).removeCharacters ("\r\n\t").trim();
}

void RemoteCommands::handleChannelName (int channelNumber, const Message& message, ChangeOrigin origin)
{
    if (channelNumber < 1 || channelNumber > 128)
        return sendError ("Invalid channel for name (use 1-128)", origin);

    if (! hasOneString (message))
        return sendError ("/channel/<n>/name requires string argument", origin);

    const auto name = cleanChannelName (message.arguments.front().text);

    if (! changed (renameChannel, channelNumber - 1, name, origin))
        reply (withArgument ("/channel/" + juce::String (channelNumber) + "/name", RemoteArgument::string (name)), origin);
}

void RemoteCommands::handleOutputPair (const Message& message, ChangeOrigin origin)
{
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

void RemoteCommands::handleChannelLink (int channelNumber, const Message& message, ChangeOrigin origin)
{
    if (channelNumber < 1 || channelNumber > 128)
        return sendError ("Invalid channel for link (use 1-128)", origin);

    if (channelNumber % 2 == 0)
        return sendError ("Only an odd input can be linked with the next one", origin);

    const auto address = "/channel/" + juce::String (channelNumber) + "/link";
    const auto answer = [&]
    { reply (withArgument (address, RemoteArgument::int32 (isLinked && isLinked (channelNumber - 1) ? 1 : 0)), origin); };

    if (message.arguments.empty())
        return answer();

    const auto value = NumberCoercion::toInt (message, 0, 1);

    if (value.outcome == NumberCoercion::Outcome::wrongType)
        return sendError ("/channel/<n>/link requires int argument", origin);

    if (value.outcome == NumberCoercion::Outcome::outOfRange)
        return sendError ("Link must be 0 or 1", origin);

    if (value.value == 1 && getChannelCount && channelNumber == getChannelCount())
        return sendError ("No next input to link with", origin);

    if (! changed (linkChannel, channelNumber - 1, value.value == 1, origin))
        answer();
}

void RemoteCommands::handleMonitorRow (const Message& message, ChangeOrigin origin)
{
    const auto* row = findRow (message.address, false);

    if (message.arguments.empty())
        return handleStatusQuery (row->status, origin);

    auto wasChanged = false;

    if (row->kind == Kind::trim)
    {
        const auto value = NumberCoercion::toFloat (message, MonitorSection::minTrimDb, MonitorSection::maxTrimDb);

        if (value.outcome != NumberCoercion::Outcome::ok)
            return sendError (value.outcome == NumberCoercion::Outcome::wrongType ? message.address + " requires float argument" : row->rangeError, origin);

        wasChanged = changed (setTrim, row->speakersB, value.value, origin);
    }
    else
    {
        const auto isPair = row->kind == Kind::pair;
        const auto value = NumberCoercion::toInt (message, isPair ? -1 : 0, isPair ? MonitorSection::maxPair : 1);

        if (value.outcome != NumberCoercion::Outcome::ok)
            return sendError (value.outcome == NumberCoercion::Outcome::wrongType ? message.address + " requires int argument" : row->rangeError, origin);

        if (! isPair && row->which == Switch::speakersB && value.value == 1 && ! (getSpeakersBPair && getSpeakersBPair() >= 0))
            return sendError ("Speakers B has no output pair", origin);

        wasChanged = isPair ? changed (chooseSpeakersBPair, value.value, origin)
                            : changed (setMonitorSwitch, row->which, value.value == 1, origin);
    }

    // A request that changes nothing is still answered.
    if (! wasChanged)
        handleStatusQuery (row->status, origin);
}

void RemoteCommands::handleReference (const Message& message, bool store, ChangeOrigin origin)
{
    if (! store)
    {
        if (! changed (recallReference, origin))
            handleStatusQuery ("/status/gain", origin);

        return;
    }

    auto dB = GainScale::gainToWireDb (getGain ? getGain() : 1.0f);

    if (! message.arguments.empty())
    {
        const auto value = NumberCoercion::toFloat (message, GainScale::wireFloorDb, 20.0f);

        if (value.outcome == NumberCoercion::Outcome::wrongType)
            return sendError (message.address + " requires float argument", origin);

        if (value.outcome == NumberCoercion::Outcome::outOfRange)
            return sendError ("Gain out of range (-100 to +20 dB)", origin);

        dB = value.value;
    }

    if (! changed (storeReference, dB, origin))
        handleStatusQuery ("/status/gain/reference", origin);
}

void RemoteCommands::handleClipReset (const juce::String& address, ChangeOrigin origin)
{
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

    if (! (isDeviceAvailable && isDeviceAvailable (name, isInput)))
        return sendError ("Device not found: " + name, origin);

    if (! changed (chooseDevice, isInput, name, origin))
        reply (withArgument ("/device/" + kind + "/selected", RemoteArgument::string (getDevice ? getDevice (isInput) : name)), origin);
}

//==============================================================================
RemoteMessage RemoteCommands::statusOf (const juce::String& address) const
{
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
    if (address == "/status/gain/reference")
        return withArgument (address, RemoteArgument::float32 (getReference ? getReference() : 0.0f));

    if (const auto* row = findRow (address, true))
    {
        if (row->kind == Kind::trim)
            return withArgument (address, RemoteArgument::float32 (getTrim ? getTrim (row->speakersB) : 0.0f));

        if (row->kind == Kind::pair)
            return withArgument (address, RemoteArgument::int32 (getSpeakersBPair ? getSpeakersBPair() : -1));

        return withArgument (address, RemoteArgument::int32 (isMonitorSwitchOn && isMonitorSwitchOn (row->which) ? 1 : 0));
    }

    if (address == "/status/links")
    {
        Message links { address, {} };

        for (const auto channel : getLinks ? getLinks() : juce::Array<int>())
            links.arguments.push_back (RemoteArgument::int32 (channel));

        return links;
    }

    Message clipped { address, {} };

    for (const auto channel : getClippedChannels ? getClippedChannels() : juce::Array<int>())
        clipped.arguments.push_back (RemoteArgument::int32 (channel));

    return clipped;
}

void RemoteCommands::handleStatusQuery (const juce::String& address, ChangeOrigin origin)
{
    static const juce::StringArray known { "/status/selected-channel", "/status/selected-output-pair", "/status/gain", "/status/channel-count", "/status/dim", "/status/mute", "/status/clipped", "/status/gain/reference", "/status/links" };

    if (! known.contains (address) && findRow (address, true) == nullptr)
        return sendError ("Unknown status query: " + address, origin);

    reply (statusOf (address), origin);
}

std::vector<RemoteMessage> RemoteCommands::snapshot() const
{
    std::vector<Message> state;

    for (const auto* address : { "/status/selected-channel", "/status/channel-count", "/status/selected-output-pair", "/status/gain", "/status/dim", "/status/mute", "/status/clipped" })
        state.push_back (statusOf (address));

    for (const auto& row : monitorRows)
        state.push_back (statusOf (row.status));

    for (const auto* address : { "/status/gain/reference", "/status/links" })
        state.push_back (statusOf (address));

    for (const auto isInput : { true, false })
        state.push_back (withArgument (juce::String ("/device/") + (isInput ? "input" : "output") + "/selected",
                                       RemoteArgument::string (getDevice ? getDevice (isInput) : juce::String())));

    for (int i = 0; i < (getChannelCount ? getChannelCount() : 0); ++i)
        state.push_back (withArgument ("/channel/" + juce::String (i + 1) + "/name",
                                       RemoteArgument::string (getChannelName ? getChannelName (i) : juce::String())));

    return state;
}
