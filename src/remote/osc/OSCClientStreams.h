#pragma once

#include "remote/RemoteMessage.h"
#include "remote/osc/OSCDestinationSet.h"
#include "remote/osc/OSCMeterFrames.h"
#include "remote/osc/OSCSubscriptions.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

/** What the subscribed clients are sent: the state and meter subscriptions with
    their answers, the 20 Hz meter frames, and the live subscriber counts. It sends
    only through onSend. [message thread]
*/
class OSCClientStreams final : private juce::Timer
{
public:
    explicit OSCClientStreams (OSCSubscriptions::Clock clock = {});
    ~OSCClientStreams() override;

    std::function<void (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram)> onSend;
    /** The levels the meters show now (0…1 positions), for the meter frames. */
    std::function<void (std::vector<float>& inputs, float& output)> readMeterLevels;
    /** The live subscriber counts changed. */
    std::function<void (int stateSubscribers, int meterSubscribers)> onSubscribersChanged;

    /** Subscribes or unsubscribes the client; the answer goes to the given answer's
        destinations and to the client. */
    void request (OSCSubscriptions::Kind kind, const OSCEndpoint& client, bool subscribe, OSCDestinationSet destinations);
    /** Ends every subscription. */
    void clear();
    /** Reports the counts when they changed (expired subscriptions included). */
    void reportSubscribers();
    /** Sends a meter frame to the meter subscribers when one is due. */
    void meterTick();

    OSCSubscriptions& getSubscriptions() noexcept { return subscriptions; }
    int count (OSCSubscriptions::Kind kind) { return subscriptions.count (kind); }

private:
    void timerCallback() override { meterTick(); }
    void send (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram);

    OSCSubscriptions subscriptions;
    OSCMeterFrames meterFrames;
    std::vector<float> meterInputs;
    int lastStateCount = 0, lastMeterCount = 0;

    JUCE_DECLARE_NON_COPYABLE (OSCClientStreams)
};
