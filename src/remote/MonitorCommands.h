#pragma once

#include "audio/MonitorSection.h"
#include "platform/ChangeOrigin.h"
#include "remote/RemoteMessage.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** The remote rows of the monitor section and of the input links: their
    validation, the change each asks of its owner, their status and their reports.
    RemoteCommands hands it the requests and queries of its addresses and carries
    its replies and reports to the transports. [message thread]
*/
class MonitorCommands final
{
public:
    /** Whether a request to `address` is one of its rows. */
    static bool isRequest (const juce::String& address);
    /** Whether `address` is one of its status queries. */
    static bool isStatus (const juce::String& address);

    void handle (const RemoteMessage& request, ChangeOrigin origin);
    RemoteMessage statusOf (const juce::String& address) const;
    /** Its whole state as the replies to its queries, in the order a client gets them. */
    void addSnapshot (std::vector<RemoteMessage>& state) const;

    void reportSwitch (MonitorSection::Switch which, bool on, ChangeOrigin origin);
    void reportSpeakersBPair (int pair, ChangeOrigin origin);
    void reportTrim (bool speakersB, float dB, ChangeOrigin origin);
    void reportReference (float dB, ChangeOrigin origin);
    /** A link by the index (from 0) of its first input. */
    void reportLink (int index, bool linked, ChangeOrigin origin);

    //==============================================================================
    // The owners, as the application wires them; each returns whether it changed.
    /** Links the input (index from 0, even) with the next one, or unlinks it. */
    std::function<bool (int index, bool linked, ChangeOrigin)> linkChannel;
    std::function<bool (MonitorSection::Switch, bool on, ChangeOrigin)> setMonitorSwitch;
    std::function<bool (int pair, ChangeOrigin)> chooseSpeakersBPair;
    std::function<bool (bool speakersB, float dB, ChangeOrigin)> setTrim;
    /** Sets the gain to the stored reference. */
    std::function<bool (ChangeOrigin)> recallReference;
    std::function<bool (float dB, ChangeOrigin)> storeReference;

    std::function<bool (int index)> isLinked;
    /** The linked pairs, by the channel number (from 1) of their first input. */
    std::function<juce::Array<int>()> getLinks;
    std::function<bool (MonitorSection::Switch)> isMonitorSwitchOn;
    std::function<int()> getSpeakersBPair;
    std::function<float (bool speakersB)> getTrim;
    std::function<float()> getReference;

    //==============================================================================
    // What it needs of the commands around it, which wire these.
    std::function<void (const RemoteMessage&, ChangeOrigin)> onReply;
    std::function<void (const RemoteMessage&, ChangeOrigin)> onReport;
    /** Answers a status query that is not one of its own ("/status/gain"). */
    std::function<void (const juce::String& address, ChangeOrigin)> onQuery;
    std::function<float()> getGain;
    std::function<int()> getChannelCount;

private:
    void handleChannelLink (int channelNumber, const RemoteMessage&, ChangeOrigin);
    void handleRow (const RemoteMessage&, ChangeOrigin);
    void handleReference (const RemoteMessage&, bool store, ChangeOrigin);
    void handleStatusQuery (const juce::String& address, ChangeOrigin origin);

    void reply (const RemoteMessage& message, ChangeOrigin origin);
    void report (const juce::String& address, RemoteArgument value, ChangeOrigin origin);
    void sendError (const juce::String& text, ChangeOrigin origin);
};
