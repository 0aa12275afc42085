/*
 * Answers subscribe and unsubscribe requests, runs the meter timer while meter subscriptions live,
 * and hands every outgoing datagram to onSend. request() changes the subscriptions and then calls
 * reportSubscribers(). reportSubscribers() compares the live counts with the ones it reported last
 * and calls onSubscribersChanged only when they differ. meterTick() stops the timer and reports
 * the new counts once the meter count falls to zero.
 */
#include "remote/osc/OSCClientStreams.h"

#include "remote/osc/OSCDatagramCodec.h"

OSCClientStreams::OSCClientStreams (OSCSubscriptions::Clock clock)
    : subscriptions (std::move (clock))
{
}

OSCClientStreams::~OSCClientStreams()
{
    stopTimer();
}

void OSCClientStreams::request (OSCSubscriptions::Kind kind, const OSCEndpoint& client, bool subscribe, OSCDestinationSet destinations)
{
    // The answer goes where the stream will go, as well as to the sender.
    destinations.add (client);

    if (! subscribe)
    {
        // The /unsubscribed answer is sent whatever the call changed, and reportSubscribers stays
        // quiet if the counts are the same.
        subscriptions.unsubscribe (kind, client);
        send (destinations, OSCDatagramCodec::encode ({ "/unsubscribed", {} }));
        return reportSubscribers();
    }

    // A refused subscription gets only the error; the counts are not reported, since nothing
    // changed.
    if (! subscriptions.subscribe (kind, client))
        return send (destinations, OSCDatagramCodec::encode ({ "/error", { RemoteArgument::string (OSCSubscriptions::tooManyText()) } }));

    send (destinations, OSCDatagramCodec::encode ({ "/subscribed", { RemoteArgument::int32 ((int) OSCSubscriptions::lifetimeSeconds) } }));

    if (kind == OSCSubscriptions::Kind::meters)
    {
        meterFrames.sendNextFrame();

        // One timer serves every meter subscriber, so only the first subscription starts it and
        // meterTick stops it.
        if (! isTimerRunning())
            startTimerHz (OSCMeterFrames::framesPerSecond);
    }

    reportSubscribers();
}

void OSCClientStreams::clear()
{
    subscriptions.clear();
    reportSubscribers();
}

void OSCClientStreams::reportSubscribers()
{
    const auto state = subscriptions.count (OSCSubscriptions::Kind::state);
    const auto meters = subscriptions.count (OSCSubscriptions::Kind::meters);

    // When neither count moved, nothing is reported, so repeated calls raise no callback.
    if (state == lastStateCount && meters == lastMeterCount)
        return;

    lastStateCount = state;
    lastMeterCount = meters;

    if (onSubscribersChanged)
        onSubscribersChanged (state, meters);
}

void OSCClientStreams::meterTick()
{
    // This is where expired or cleared meter subscriptions stop the timer and get their new counts
    // reported.
    if (subscriptions.count (OSCSubscriptions::Kind::meters) == 0)
    {
        stopTimer();
        return reportSubscribers();
    }

    auto output = 0.0f;

    if (readMeterLevels)
        readMeterLevels (meterInputs, output);

    // When update returns false, nothing is sent on this tick.
    if (! meterFrames.update (meterInputs.data(), (int) meterInputs.size(), output))
        return;

    const auto destinations = OSCDestinationSet::forMeters (subscriptions);
    send (destinations, meterFrames.getInputDatagram());
    send (destinations, meterFrames.getOutputDatagram());
}

void OSCClientStreams::send (const OSCDestinationSet& destinations, const juce::MemoryBlock& datagram)
{
    if (onSend)
        onSend (destinations, datagram);
}
