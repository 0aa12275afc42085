#pragma once

#include "audio/AudioDeviceCoordinator.h"
#include "audio/AudioRouter.h"
#include "channels/ChannelStripManager.h"
#include "osc/OSCDatagramGuard.h"
#include "osc/OSCSettings.h"

#include <juce_osc/juce_osc.h>

#include <atomic>
#include <functional>
#include <memory>

/** The OSC remote control: the address space, its handlers, the feedback to one
    target, the rate limit, and the listening socket with its port fallback.
    Everything runs on the message thread; the receive thread only parses.
*/
class OSCController final : private juce::OSCReceiver::Listener<juce::OSCReceiver::MessageLoopCallback>
    , private juce::Timer
{
public:
    OSCController (AudioRouter& routerToUse, ChannelStripManager& stripsToUse, AudioDeviceCoordinator& devicesToUse);
    ~OSCController() override;

    /** The listening state or its status text changed. */
    std::function<void (bool listening, const juce::String& statusText)> onStatusChanged;

    /** After an OSC rename reached the strips: the Tracks row follows. */
    std::function<void (int index, const juce::String& name)> onChannelRenamed;
    /** An output pair chosen over OSC: the window follows; the pair stays routed. */
    std::function<void (int pair)> onOutputPairChosen;
    /** A gain set over OSC, linear: the fader follows without reporting back. */
    std::function<void (float gain)> onGainSet;

    void oscMessageReceived (const juce::OSCMessage& message) override;
    void oscBundleReceived (const juce::OSCBundle& bundle) override;

    void sendFeedback (const juce::String& address, const juce::String& value);
    void sendFeedback (const juce::String& address, int value);
    void sendFeedback (const juce::String& address, float value);

    void applySettings (const OSCSettings& newSettings);
    void stopListening();
    void setFeedbackTarget (const juce::String& ip, int port);

    bool isListening() const noexcept { return listening.load(); }
    int getListeningPort() const noexcept { return listeningPort.load(); }
    bool isFeedbackConnected() const noexcept { return feedbackConnected.load(); }
    const OSCSettings& getSettings() const noexcept { return settings; }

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
    void handleStatusQuery (const juce::String& address);

    void sendError (const juce::String& text) { sendFeedback ("/error", text); }
    void send (const juce::OSCMessage& message);
    void post (std::function<void()> call);
    bool bindReceiver (int port);
    void reportStatus (bool isNowListening, const juce::String& text);

    static float gainToDecibels (float gain) noexcept;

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
    ChannelStripManager& strips;
    AudioDeviceCoordinator& devices;
    OSCSettings settings;

    /** Posted calls run only while the controller still exists. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (OSCController)
};
