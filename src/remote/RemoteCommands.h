#pragma once

#include "platform/ChangeOrigin.h"
#include "remote/MonitorCommands.h"
#include "remote/RemoteMessage.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <vector>

/** The remote control's commands, whatever the transport: each address, its
    validation, the change it asks of the state's owners, and its reply or error.
    A request that changes something is answered by the owner's report of the
    change (which its sender receives with everyone else, once); a request that
    changes nothing is answered here. Reports of changes from every source come in
    through report() and leave through onReport with their origin. It knows no
    sockets and no component. [message thread]
*/
class RemoteCommands final
{
public:
    RemoteCommands();
    RemoteCommands (const RemoteCommands&) = delete;
    RemoteCommands& operator= (const RemoteCommands&) = delete;

    /** A way in (OSC, a web page): it hears every reply and every report, with the
        origin that tells whether its own request asked for it. */
    struct Transport
    {
        virtual ~Transport() = default;
        virtual void replied (const RemoteMessage& reply, ChangeOrigin origin) = 0;
        virtual void reported (const RemoteMessage& change, ChangeOrigin origin) = 0;
    };

    void addTransport (Transport& transport) { transports.push_back (&transport); }
    void removeTransport (Transport& transport) { transports.erase (std::remove (transports.begin(), transports.end(), &transport), transports.end()); }

    /** A fresh origin for a request about to be handled. */
    ChangeOrigin newRequest() noexcept { return ChangeOrigin::remote (++lastRequest); }

    /** Handles one request; `origin` names the request, so that its reports and
        its reply reach the one who asked. */
    void handle (const RemoteMessage& request, ChangeOrigin origin);

    /** A change of state, from any source: sent to every remote client once. */
    void report (const RemoteMessage& change, ChangeOrigin origin);
    void report (const juce::String& address, int value, ChangeOrigin origin) { report (withArgument (address, RemoteArgument::int32 (value)), origin); }
    void report (const juce::String& address, float value, ChangeOrigin origin) { report (withArgument (address, RemoteArgument::float32 (value)), origin); }
    void report (const juce::String& address, const juce::String& value, ChangeOrigin origin) { report (withArgument (address, RemoteArgument::string (value)), origin); }

    /** The rows of the monitor section and the links, with their own owners' hooks. */
    MonitorCommands monitor;

    /** The whole state as the replies to its queries, for a client that connects. */
    std::vector<RemoteMessage> snapshot() const;

    //==============================================================================
    // The owners, as the application wires them; each returns whether it changed.
    std::function<bool (int index, ChangeOrigin)> selectChannel;
    std::function<bool (int delta, ChangeOrigin)> stepChannel;
    std::function<bool (int index, const juce::String& name, ChangeOrigin)> renameChannel;
    std::function<bool (int pair, ChangeOrigin)> choosePair;
    std::function<bool (float gain, ChangeOrigin)> setGain;
    std::function<bool (bool on, ChangeOrigin)> setDim;
    std::function<bool (bool on, ChangeOrigin)> setMute;
    std::function<bool (bool isInput, const juce::String& name, ChangeOrigin)> chooseDevice;
    /** One input's clip indicator (index from 0), or all of them (-1). */
    std::function<void (int index)> resetClip;

    std::function<bool (const juce::String& name, bool isInput)> isDeviceAvailable;
    std::function<int()> getChannelCount;
    /** The selected channel index, -1 for none. */
    std::function<int()> getSelectedChannel;
    std::function<int()> getPair;
    /** The output pairs' names, in the order of their numbers. */
    std::function<juce::StringArray()> getPairNames;
    std::function<float()> getGain;
    std::function<bool()> isDimmed;
    std::function<bool()> isMuted;
    std::function<juce::String (bool isInput)> getDevice;
    /** The shown name of a channel (index from 0). */
    std::function<juce::String (int index)> getChannelName;
    /** The latched clip indicators, as channel numbers from 1. */
    std::function<juce::Array<int>()> getClippedChannels;
    /** The levels the strip meters (0…1, one per input) and the output meter show now. */
    std::function<void (std::vector<float>& inputs, float& output)> readMeterLevels;

    /** A rename's name as stored: at most 64 characters, no CR, LF or tab, trimmed. */
    static juce::String cleanChannelName (const juce::String& name);
    /** The channel number of a "/channel/<n>/..." address, read like atoi. */
    static int parseChannelNumber (const juce::String& address);
    static RemoteMessage withArgument (const juce::String& address, RemoteArgument argument);
    /** What a "/status/..." query answers now. */
    RemoteMessage statusOf (const juce::String& address) const;

private:
    using Message = RemoteMessage;

    void handleChannelSelect (const Message&, ChangeOrigin);
    void handleChannelSelectStep (int delta, ChangeOrigin);
    void handleChannelName (int channelNumber, const Message&, ChangeOrigin);
    void handleOutputPair (const Message&, ChangeOrigin);
    void handleGain (const Message&, bool inDb, ChangeOrigin);
    void handleDeviceSelect (bool isInput, const Message&, ChangeOrigin);
    void handleMonitorSwitch (const Message&, bool isDim, ChangeOrigin);
    void handleClipReset (const juce::String& address, ChangeOrigin);
    void handleStatusQuery (const juce::String& address, ChangeOrigin);

    void reply (const Message& message, ChangeOrigin origin);
    void sendError (const juce::String& text, ChangeOrigin origin) { reply (withArgument ("/error", RemoteArgument::string (text)), origin); }

    std::vector<Transport*> transports;
    std::uint64_t lastRequest = 0;
};
