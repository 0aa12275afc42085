#pragma once

#include "audio/AudioRouter.h"
#include "config/OSCSettings.h"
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

/** The OSC remote control: the address space, its handlers, the answers to the
    target and the sender, the state feedback to the target and the subscribers,
    the meter frames, the rate limit, and the listening socket with its port
    fallback and its DNS-SD advertisement. It sets the routing state itself and
    reaches the rest of the system only through its hooks; it needs no component.
    Everything runs on the message thread; the receive thread only decodes.
*/
class OSCController final : private juce::Timer
{
public:
    explicit OSCController (AudioRouter& routerToUse, OSCSubscriptions::Clock clock = {});
    ~OSCController() override;

    /** The listening state or its status text changed. */
    std::function<void (bool listening, const juce::String& statusText)> onStatusChanged;

    //==============================================================================
    // What a request asks of the system. The selection, step, rename, pair and device
    // hooks run as posted calls, after the request's reply.

    /** The click rule on a channel index (-1: none). */
    std::function<void (int index)> onSelectChannel;
    /** One channel forward (+1) or back (-1). */
    std::function<void (int delta)> onStepChannel;
    std::function<void (int index, const juce::String& name)> onRenameChannel;
    /** An output pair chosen: the window follows; the pair stays routed. */
    std::function<void (int pair)> onChooseOutputPair;
    std::function<void (bool isInput, const juce::String& name)> onChooseDevice;
    /** A gain set, linear and already routed: the fader follows without reporting back. */
    std::function<void (float gain)> onGainSet;

    /** Dim or mute asked for; returns whether it changed anything (a change is
        reported back as state feedback by whoever owns the switch). */
    std::function<bool (bool on)> onSetDim;
    std::function<bool (bool on)> onSetMute;
    /** One input's clip indicator reset (index from 0), or all of them (-1). */
    std::function<void (int index)> onResetClip;
    /** The latched clip indicators, as channel numbers from 1. */
    std::function<juce::Array<int>()> getClippedChannels;

    std::function<bool (const juce::String& name, bool isInput)> isDeviceAvailable;
    std::function<int()> getChannelCount;
    /** The selected channel index, -1 for none. */
    std::function<int()> getSelectedChannel;

    /** The levels the strip meters (0…1 positions, one per input) and the output meter
        show now, for the meter frames. */
    std::function<void (std::vector<float>& inputs, float& output)> readMeterLevels;
    /** The live subscriber counts changed. */
    std::function<void (int stateSubscribers, int meterSubscribers)> onSubscribersChanged;
    /** The DNS-SD status text changed ("Advertised as <name>", ...; empty: withdrawn). */
    std::function<void (const juce::String& text)> onAdvertisingChanged;

    /** One decoded message and who sent it (nothing for a message of unknown origin):
        the rate limit, then its handler. */
    void handleMessage (const OSCDecodedMessage& message, const std::optional<OSCEndpoint>& sender = std::nullopt);

    /** State feedback, the one path for every change whatever made it: the target and
        the subscribers, and the nearby sender of the datagram being handled. */
    void sendFeedback (const juce::String& address, const juce::String& value) { sendStateFeedback (withArgument (address, OSCArgument::string (value))); }
    void sendFeedback (const juce::String& address, int value) { sendStateFeedback (withArgument (address, OSCArgument::int32 (value))); }
    void sendFeedback (const juce::String& address, float value) { sendStateFeedback (withArgument (address, OSCArgument::float32 (value))); }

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

    /** A rename's name as stored: at most 64 characters, no CR, LF or tab, trimmed. */
    static juce::String cleanChannelName (const juce::String& name);
    /** The channel number of a "/channel/<n>/name" address, read like atoi. */
    static int parseChannelNumber (const juce::String& address);

private:
    using Message = OSCDecodedMessage;

    void dispatch (const Message& message);
    void handleChannelSelect (const Message&);
    void handleChannelSelectStep (int delta);
    void handleChannelName (int channelNumber, const Message&);
    void handleOutputPair (const Message&);
    void handleGain (const Message&, bool inDb);
    void handleDeviceSelect (bool isInput, const Message&);
    void handleMonitorSwitch (const Message&, bool isDim);
    void handleClipReset (const juce::String& address);
    void handleStatusQuery (const juce::String& address);
    void handleSubscribe (const Message&, OSCSubscriptions::Kind kind, bool subscribe);

    void sendError (const juce::String& text) { answer (withArgument ("/error", OSCArgument::string (text))); }
    void sendSelectedChannel();
    void answer (const Message& message);
    void sendStateFeedback (const Message& feedback);
    void sendTo (const OSCDestinationSet& destinations, const Message& message);
    void sendTo (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram);
    void post (std::function<void()> call);
    bool bindReceiver (int port, bool loopbackOnly);
    void reportStatus (bool isNowListening, const juce::String& text);
    static Message withArgument (const juce::String& address, OSCArgument argument);

    OSCDatagramGuard guard;
    OSCDatagramSender fallbackSender;
    OSCClientStreams streams;
    OSCNearbyNetworks nearby;
    OSCServiceAdvertiser advertiser;
    /** The nearby sender of the datagram being handled (or whose posted call runs). */
    std::optional<OSCEndpoint> currentSender;
    std::optional<OSCEndpoint> feedbackTarget;
    bool listenLoopbackOnly = false;
    /** The listen port of the settings applied last; the bound one may be a fallback. */
    int requestedPort = 0;
    bool applyingRemoteChange = false;
    std::atomic<int> listeningPort { 0 };
    std::atomic<bool> listening { false };
    std::atomic<bool> feedbackConnected { false };
    std::atomic<int> messageCount { 0 };
    AudioRouter& router;

    /** Posted calls run only while the controller still exists. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (OSCController)
};
