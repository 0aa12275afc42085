#pragma once

#include "audio/AudioRouter.h"
#include "config/OSCSettings.h"
#include "osc/OSCDatagramGuard.h"

#include <juce_osc/juce_osc.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

/** The OSC remote control: the address space, its handlers, the feedback to one
    target, the rate limit, and the listening socket with its port fallback.
    It sets the routing state itself and reaches the rest of the system only
    through its hooks; it needs no component. Everything runs on the message
    thread; the receive thread only parses.
*/
class OSCController final : private juce::OSCReceiver::Listener<juce::OSCReceiver::MessageLoopCallback>
    , private juce::Timer
{
public:
    explicit OSCController (AudioRouter& routerToUse);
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

    void oscMessageReceived (const juce::OSCMessage& message) override;
    void oscBundleReceived (const juce::OSCBundle& bundle) override;

    void sendFeedback (const juce::String& address, const juce::String& value);
    void sendFeedback (const juce::String& address, int value);
    void sendFeedback (const juce::String& address, float value);
    /** One int argument per value; none for an empty list. */
    void sendFeedback (const juce::String& address, const juce::Array<int>& values);

    /** The int of an int argument; empty for any other type. The one place where an
        int argument is read. */
    static std::optional<int> readInt (const juce::OSCArgument& argument)
    {
        return argument.isInt32() ? std::optional<int> (argument.getInt32()) : std::nullopt;
    }

    void applySettings (const OSCSettings& newSettings);
    void stopListening();
    void setFeedbackTarget (const juce::String& ip, int port);

    bool isListening() const noexcept { return listening.load(); }
    int getListeningPort() const noexcept { return listeningPort.load(); }
    bool isFeedbackConnected() const noexcept { return feedbackConnected.load(); }

    /** The rate limit's reset; normally run by the controller's own 1 s timer. */
    void timerCallback() override;

    /** A rename's name as stored: at most 64 characters, no CR, LF or tab, trimmed. */
    static juce::String cleanChannelName (const juce::String& name);
    /** The channel number of a "/channel/<n>/name" address, read like atoi. */
    static int parseChannelNumber (const juce::String& address);

private:
    void dispatch (const juce::OSCMessage& message);
    void handleChannelSelect (const juce::OSCMessage&);
    void handleChannelSelectNext();
    void handleChannelSelectPrevious();
    void handleChannelName (int channelNumber, const juce::OSCMessage&);
    void handleOutputPair (const juce::OSCMessage&);
    void handleGainDb (const juce::OSCMessage&);
    void handleGainLinear (const juce::OSCMessage&);
    void handleDeviceSelect (bool isInput, const juce::OSCMessage&);
    void handleMonitorSwitch (const juce::OSCMessage&, bool isDim);
    void handleClipReset (const juce::String& address);
    void handleStatusQuery (const juce::String& address);

    void sendError (const juce::String& text) { sendFeedback ("/error", text); }
    void sendSelectedChannel();
    void send (const juce::OSCMessage& message);
    void post (std::function<void()> call);
    bool bindReceiver (int port);
    void reportStatus (bool isNowListening, const juce::String& text);

    juce::OSCReceiver receiver;
    /** The framework's receiver listens on loopback; the guard owns the public port. */
    std::unique_ptr<juce::DatagramSocket> socket;
    OSCDatagramGuard guard;
    juce::OSCSender sender;
    std::atomic<int> listeningPort { 0 };
    std::atomic<bool> listening { false };
    juce::String feedbackIP = "127.0.0.1";
    int feedbackPort = 9001;
    std::atomic<bool> feedbackConnected { false };
    std::atomic<int> messageCount { 0 };
    AudioRouter& router;

    /** Posted calls run only while the controller still exists. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (OSCController)
};
