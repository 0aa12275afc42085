/*
 * Validates and answers the remote requests of the monitor section (mono, swap, polarity, speakers
 * A or B, the speakers B output pair, both trims), of the input links and of the gain reference,
 * and asks owner hooks for the changes. handle routes each request to one of three handlers. Each
 * handler checks its argument through NumberCoercion, sends an /error reply when the check fails,
 * and otherwise calls the owner's std::function hook. When a hook is unset or reports no change,
 * the handler replies with the current status itself, so a valid request that changes nothing
 * still gets an answer. The monitorRows table drives address lookup, status replies, change
 * reports and the snapshot alike.
 */
#include "remote/MonitorCommands.h"

#include "platform/GainScale.h"
#include "remote/NumberCoercion.h"
#include "remote/RemoteCommands.h"

namespace
{
// True only when the hook is set and reports a change. An unset hook counts as no change, so the
// caller falls back to replying with the current status.
template <typename Hook, typename... Args>
bool changed (const Hook& hook, Args&&... args)
{
    return hook && hook (std::forward<Args> (args)...);
}

/** The monitor section's rows: an address with no argument asks for its status. */
struct MonitorRow
{
    // Sets how a row checks its argument and reads its status: flag takes 0 or 1, pair takes -1 up
    // to MonitorSection::maxPair, and trim takes a float from minTrimDb to maxTrimDb.
    enum class Kind
    {
        flag,
        pair,
        trim
    };

    const char* address;
    const char* status;
    Kind kind;
    // Reply text for an out-of-range value. A value of the wrong type gets "<address> requires int
    // argument" (or float) instead.
    const char* rangeError;
    // The switch a flag row sets. On pair and trim rows it is not read: reportSwitch filters by
    // kind, and handleRow and statusOf use it only for flags.
    MonitorSection::Switch which;
    // Which speaker set a pair or trim row belongs to; false on every flag row.
    bool speakersB;
};

using Switch = MonitorSection::Switch;
using Kind = MonitorRow::Kind;
using Message = RemoteMessage;

// Table order is the order in which addSnapshot emits the statuses. Each address must be unique,
// because findRow returns the first match.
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

// Linear search by request address, or by status address when byStatus is set; returns nullptr
// when no row matches.
const MonitorRow* findRow (const juce::String& address, bool byStatus)
{
    for (const auto& row : monitorRows)
        if (address == (byStatus ? row.status : row.address))
            return &row;

    return nullptr;
}

// Matches any /channel/<…>/link, even one with a non-numeric segment; handleChannelLink rejects
// whatever parses outside 1–128.
bool isLinkAddress (const juce::String& address)
{
    return address.startsWith ("/channel/") && address.endsWith ("/link");
}

bool isReferenceAddress (const juce::String& address)
{
    // The bare address recalls the reference and the /set form stores it.
    return address == "/output/gain/reference" || address == "/output/gain/reference/set";
}
} // namespace

// True for exactly the addresses that handle dispatches, so a caller that checks this first never
// has a request dropped without an answer.
bool MonitorCommands::isRequest (const juce::String& address)
{
    return isLinkAddress (address) || isReferenceAddress (address) || findRow (address, false) != nullptr;
}

bool MonitorCommands::isStatus (const juce::String& address)
{
    // /status/links is answered by statusOf's fallback branch, which lists the linked pairs.
    return address == "/status/gain/reference" || address == "/status/links" || findRow (address, true) != nullptr;
}

// Answers go to onReply and changes go to onReport; if either hook is unset, its messages are
// dropped.
void MonitorCommands::reply (const Message& message, ChangeOrigin origin)
{
    if (onReply)
        onReply (message, origin);
}

void MonitorCommands::report (const juce::String& address, RemoteArgument value, ChangeOrigin origin)
{
    if (onReport)
        onReport (RemoteCommands::withArgument (address, std::move (value)), origin);
}

void MonitorCommands::sendError (const juce::String& text, ChangeOrigin origin)
{
    reply (RemoteCommands::withArgument ("/error", RemoteArgument::string (text)), origin);
}

// Only flag rows match, so Switch::speakersB reports on /status/speakers alone and not on the pair
// or trim rows that also carry that value. A switch with no flag row reports nothing.
void MonitorCommands::reportSwitch (MonitorSection::Switch which, bool on, ChangeOrigin origin)
{
    for (const auto& row : monitorRows)
        if (row.kind == Kind::flag && row.which == which)
            report (row.status, RemoteArgument::int32 (on ? 1 : 0), origin);
}

void MonitorCommands::reportSpeakersBPair (int pair, ChangeOrigin origin)
{
    report ("/status/speakers/b/pair", RemoteArgument::int32 (pair), origin);
}

// There is one trim row per speaker set, so this sends a single report.
void MonitorCommands::reportTrim (bool speakersB, float dB, ChangeOrigin origin)
{
    for (const auto& row : monitorRows)
        if (row.kind == Kind::trim && row.speakersB == speakersB)
            report (row.status, RemoteArgument::float32 (dB), origin);
}

void MonitorCommands::reportReference (float dB, ChangeOrigin origin)
{
    report ("/status/gain/reference", RemoteArgument::float32 (dB), origin);
}

// Reports on the request address, using the channel number of the input: index 2 becomes
// /channel/3/link.
void MonitorCommands::reportLink (int index, bool linked, ChangeOrigin origin)
{
    report ("/channel/" + juce::String (index + 1) + "/link", RemoteArgument::int32 (linked ? 1 : 0), origin);
}

//==============================================================================
void MonitorCommands::handle (const Message& request, ChangeOrigin origin)
{
    // Tries links first, then the reference, then the rows. An address that matches none of them
    // is ignored.
    const auto& address = request.address;

    if (isLinkAddress (address))
        handleChannelLink (RemoteCommands::parseChannelNumber (address), request, origin);
    else if (isReferenceAddress (address))
        handleReference (request, address.endsWith ("/set"), origin);
    else if (findRow (address, false) != nullptr)
        handleRow (request, origin);
}

// A link is addressed by its odd channel: channel 3 stands for index 2 and its partner, channel 4.
// The answer reads isLinked at that index and sends 0 when the hook is unset.
void MonitorCommands::handleChannelLink (int channelNumber, const Message& message, ChangeOrigin origin)
{
    if (channelNumber < 1 || channelNumber > 128)
        return sendError ("Invalid channel for link (use 1-128)", origin);

    if (channelNumber % 2 == 0)
        return sendError ("Only an odd input can be linked with the next one", origin);

    const auto address = "/channel/" + juce::String (channelNumber) + "/link";
    const auto answer = [&]
    { reply (RemoteCommands::withArgument (address, RemoteArgument::int32 (isLinked && isLinked (channelNumber - 1) ? 1 : 0)), origin); };

    // A request with no argument is a query for the current state.
    if (message.arguments.empty())
        return answer();

    const auto value = NumberCoercion::toInt (message, 0, 1);

    if (value.outcome == NumberCoercion::Outcome::wrongType)
        return sendError ("/channel/<n>/link requires int argument", origin);

    if (value.outcome == NumberCoercion::Outcome::outOfRange)
        return sendError ("Link must be 0 or 1", origin);

    // Only linking is refused at the last channel: with 7 channels, /channel/7/link 1 has no
    // channel 8 to join, while 0 still passes. With no count hook the check is skipped.
    if (value.value == 1 && getChannelCount && channelNumber == getChannelCount())
        return sendError ("No next input to link with", origin);

    // A link request that is unchanged or has no hook is answered with the link's current state.
    if (! changed (linkChannel, channelNumber - 1, value.value == 1, origin))
        answer();
}

// Reached only through handle, which has already found the row, so row is never null here.
void MonitorCommands::handleRow (const Message& message, ChangeOrigin origin)
{
    const auto* row = findRow (message.address, false);

    // A row address with no argument is a status query.
    if (message.arguments.empty())
        return handleStatusQuery (row->status, origin);

    auto wasChanged = false;

    if (row->kind == Kind::trim)
    {
        // Trims also accept ints through NumberCoercion and are range-checked after conversion to
        // float.
        const auto value = NumberCoercion::toFloat (message, MonitorSection::minTrimDb, MonitorSection::maxTrimDb);

        if (value.outcome != NumberCoercion::Outcome::ok)
            return sendError (value.outcome == NumberCoercion::Outcome::wrongType ? message.address + " requires float argument" : row->rangeError, origin);

        wasChanged = changed (setTrim, row->speakersB, value.value, origin);
    }
    else
    {
        const auto isPair = row->kind == Kind::pair;
        // A pair accepts -1 (none) up to maxPair; a flag accepts 0 or 1.
        const auto value = NumberCoercion::toInt (message, isPair ? -1 : 0, isPair ? MonitorSection::maxPair : 1);

        if (value.outcome != NumberCoercion::Outcome::ok)
            return sendError (value.outcome == NumberCoercion::Outcome::wrongType ? message.address + " requires int argument" : row->rangeError, origin);

        // Switching to speakers B is refused while B has no output pair, meaning the getter is
        // unset or returns below 0. Switching to A and choosing a pair are not checked here.
        if (! isPair && row->which == Switch::speakersB && value.value == 1 && ! (getSpeakersBPair && getSpeakersBPair() >= 0))
            return sendError ("Speakers B has no output pair", origin);

        wasChanged = isPair ? changed (chooseSpeakersBPair, value.value, origin)
                            : changed (setMonitorSwitch, row->which, value.value == 1, origin);
    }

    // A request that changes nothing is still answered.
    if (! wasChanged)
        handleStatusQuery (row->status, origin);
}

// Without store, this recalls the reference. If the recall changes nothing, the reply is the
// current /status/gain from the surrounding commands, not the reference.
void MonitorCommands::handleReference (const Message& message, bool store, ChangeOrigin origin)
{
    if (! store)
    {
        if (! changed (recallReference, origin) && onQuery)
            onQuery ("/status/gain", origin);

        return;
    }

    // With no argument, the current gain becomes the reference, in wire dB. Unity gain (1.0) is
    // assumed when no gain hook is wired.
    auto dB = GainScale::gainToWireDb (getGain ? getGain() : 1.0f);

    if (! message.arguments.empty())
    {
        // An explicit dB value replaces the current gain and must lie from GainScale::wireFloorDb
        // to +20.
        const auto value = NumberCoercion::toFloat (message, GainScale::wireFloorDb, 20.0f);

        if (value.outcome == NumberCoercion::Outcome::wrongType)
            return sendError (message.address + " requires float argument", origin);

        if (value.outcome == NumberCoercion::Outcome::outOfRange)
            return sendError ("Gain out of range (-100 to +20 dB)", origin);

        dB = value.value;
    }

    // A store that changes nothing is answered with the reference as it stands.
    if (! changed (storeReference, dB, origin))
        handleStatusQuery ("/status/gain/reference", origin);
}

void MonitorCommands::handleStatusQuery (const juce::String& address, ChangeOrigin origin)
{
    reply (statusOf (address), origin);
}

//==============================================================================
RemoteMessage MonitorCommands::statusOf (const juce::String& address) const
{
    // Unset getters give fixed defaults: reference 0 dB, trim 0, pair -1 (none) and switches off.
    if (address == "/status/gain/reference")
        return RemoteCommands::withArgument (address, RemoteArgument::float32 (getReference ? getReference() : 0.0f));

    if (const auto* row = findRow (address, true))
    {
        if (row->kind == Kind::trim)
            return RemoteCommands::withArgument (address, RemoteArgument::float32 (getTrim ? getTrim (row->speakersB) : 0.0f));

        if (row->kind == Kind::pair)
            return RemoteCommands::withArgument (address, RemoteArgument::int32 (getSpeakersBPair ? getSpeakersBPair() : -1));

        return RemoteCommands::withArgument (address, RemoteArgument::int32 (isMonitorSwitchOn && isMonitorSwitchOn (row->which) ? 1 : 0));
    }

    // Any other address falls through to the links list, so callers must pass only addresses that
    // isStatus accepts. Each argument is the channel number of a pair's first input.
    Message links { address, {} };

    for (const auto channel : getLinks ? getLinks() : juce::Array<int>())
        links.arguments.push_back (RemoteArgument::int32 (channel));

    return links;
}

// Appends to the caller's vector rather than replacing it: the rows first, in table order, then
// the reference, then the links.
void MonitorCommands::addSnapshot (std::vector<RemoteMessage>& state) const
{
    for (const auto& row : monitorRows)
        state.push_back (statusOf (row.status));

    for (const auto* address : { "/status/gain/reference", "/status/links" })
        state.push_back (statusOf (address));
}
