/*
 * Wraps another device so the app sees only its offered channels: offeredInputs[k] and
 * offeredOutputs[k] name the wrapped channel behind this device's channel k. Names, active masks
 * and open() translate through pick, toOffered and toWrapped. start() makes this object the
 * wrapped device's callback and keeps the app's callback in outer. Each audioDeviceAboutToStart
 * rebuilds the plan from the wrapped device's active channels, and every block uses it to hand
 * outer pointers in the offered numbering and to silence the wrapped outputs nobody offered.
 */
#include "audio/SelectedChannelsDevice.h"

// The base takes the wrapped device's name and type before wrapped is moved into inner, so this
// device reports under the wrapped device's identity.
SelectedChannelsDevice::SelectedChannelsDevice (std::unique_ptr<juce::AudioIODevice> wrapped,
                                                juce::Array<int> inputsToOffer,
                                                juce::Array<int> outputsToOffer,
                                                const juce::String& inputName,
                                                const juce::String& outputName)
    : juce::AudioIODevice (wrapped->getName(), wrapped->getTypeName()), inputDeviceName (inputName), outputDeviceName (outputName), inner (std::move (wrapped)), offeredInputs (std::move (inputsToOffer)), offeredOutputs (std::move (outputsToOffer))
{
}

SelectedChannelsDevice::~SelectedChannelsDevice()
{
    // close() stops the wrapped device and clears outer before inner is destroyed with this
    // object.
    close();
}

//==============================================================================
juce::StringArray SelectedChannelsDevice::pick (const juce::StringArray& all, const juce::Array<int>& offered)
{
    // Example: offered {2, 3} of names A, B, C, D gives C, D; an index past the list yields an
    // empty name.
    juce::StringArray names;

    for (const auto channel : offered)
        names.add (all[channel]);

    return names;
}

juce::StringArray SelectedChannelsDevice::getInputChannelNames()
{
    return pick (inner->getInputChannelNames(), offeredInputs);
}

juce::StringArray SelectedChannelsDevice::getOutputChannelNames()
{
    return pick (inner->getOutputChannelNames(), offeredOutputs);
}

juce::BigInteger SelectedChannelsDevice::toWrapped (const juce::BigInteger& offeredChannels, const juce::Array<int>& offered)
{
    juce::BigInteger wrapped;

    // Example: offered {2, 3} and offered bit 1 set gives wrapped bit 3; offered bits at or past
    // offered.size() are dropped.
    for (int k = 0; k < offered.size(); ++k)
        if (offeredChannels[k])
            wrapped.setBit (offered[k]);

    return wrapped;
}

juce::BigInteger SelectedChannelsDevice::toOffered (const juce::BigInteger& wrappedChannels, const juce::Array<int>& offered)
{
    juce::BigInteger result;

    // The inverse mapping: offered {2, 3} and wrapped bits {0, 3} give offered bit 1; wrapped
    // channels not offered are dropped.
    for (int k = 0; k < offered.size(); ++k)
        if (wrappedChannels[offered[k]])
            result.setBit (k);

    return result;
}

juce::BigInteger SelectedChannelsDevice::getActiveInputChannels() const
{
    return toOffered (inner->getActiveInputChannels(), offeredInputs);
}

juce::BigInteger SelectedChannelsDevice::getActiveOutputChannels() const
{
    return toOffered (inner->getActiveOutputChannels(), offeredOutputs);
}

//==============================================================================
juce::String SelectedChannelsDevice::open (const juce::BigInteger& inputChannels,
                                           const juce::BigInteger& outputChannels,
                                           double sampleRate,
                                           int bufferSizeSamples)
{
    // The wrapped device opens only the wrapped channels behind the requested offered ones; its
    // returned error text passes through unchanged.
    return inner->open (toWrapped (inputChannels, offeredInputs), toWrapped (outputChannels, offeredOutputs), sampleRate, bufferSizeSamples);
}

void SelectedChannelsDevice::close()
{
    // Stopping first clears outer, so no callback is forwarded once the wrapped device closes.
    stop();
    inner->close();
}

void SelectedChannelsDevice::start (juce::AudioIODeviceCallback* callback)
{
    // Starting again with the callback already running is a no-op rather than a stop and restart.
    if (callback == outer && inner->isPlaying())
        return;

    stop();
    // outer is set before the wrapped device starts, so the audioDeviceAboutToStart it sends is
    // forwarded to the new callback; a null callback leaves the device stopped.
    outer = callback;

    if (outer != nullptr)
        inner->start (this);
}

void SelectedChannelsDevice::stop()
{
    if (inner->isPlaying())
        inner->stop();

    // outer is cleared only after the wrapped device has been told to stop.
    outer = nullptr;
}

//==============================================================================
void SelectedChannelsDevice::fill (std::array<int, maxChannels>& slots,
                                   int& count,
                                   const juce::BigInteger& wrappedActive,
                                   const juce::Array<int>& offered,
                                   bool* offeredFlags)
{
    // The wrapped device packs its active channels in ascending order, and the
    // offered ones ascend too, so the packed order of the offered ones is ours.
    count = 0;
    // packed is the buffer index the wrapped device gives the current active channel. Example:
    // wrapped active {1, 2, 5} and offered {2, 5} give packed 0, 1, 2, slots 1 and 2, count 2, and
    // flags false, true, true.
    int packed = 0;

    // Stopping at maxChannels packed buffers keeps slots and offeredFlags within their 64 entries.
    for (int channel = 0; channel <= wrappedActive.getHighestBit() && packed < maxChannels; ++channel)
    {
        if (! wrappedActive[channel])
            continue;

        const auto isOffered = offered.contains (channel);

        // Only outputs pass flags, which the callback needs to silence unoffered buffers; inputs
        // pass null.
        if (offeredFlags != nullptr)
            offeredFlags[packed] = isOffered;

        if (isOffered)
            slots[(size_t) count++] = packed;

        ++packed;
    }
}

// The plan is reset and rebuilt before forwarding, so the outer callback's first block already
// uses the current active channels.
void SelectedChannelsDevice::audioDeviceAboutToStart (juce::AudioIODevice*)
{
    // The wrapped device calls this before its callback runs, also when it restarts
    // after a change of its active channels.
    plan = {};
    fill (plan.inputs, plan.numInputs, inner->getActiveInputChannels(), offeredInputs, nullptr);
    fill (plan.outputs, plan.numOutputs, inner->getActiveOutputChannels(), offeredOutputs, plan.outputOffered.data());

    // Passes this device, so what outer queries about it comes in the offered numbering.
    if (outer != nullptr)
        outer->audioDeviceAboutToStart (this);
}

void SelectedChannelsDevice::audioDeviceStopped()
{
    if (outer != nullptr)
        outer->audioDeviceStopped();
}

void SelectedChannelsDevice::audioDeviceError (const juce::String& message)
{
    if (outer != nullptr)
        outer->audioDeviceError (message);
}

void SelectedChannelsDevice::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                               int numInputChannels,
                                                               float* const* outputChannelData,
                                                               int numOutputChannels,
                                                               int numSamples,
                                                               const juce::AudioIODeviceCallbackContext& context)
{
    int numIns = 0, numOuts = 0;

    // Plan entries at or past the buffer count actually passed are skipped, so numIns and numOuts
    // may be smaller than the plan's counts.
    for (int k = 0; k < plan.numInputs; ++k)
        if (plan.inputs[(size_t) k] < numInputChannels)
            inputPointers[(size_t) numIns++] = inputChannelData[plan.inputs[(size_t) k]];

    for (int k = 0; k < plan.numOutputs; ++k)
        if (plan.outputs[(size_t) k] < numOutputChannels)
            outputPointers[(size_t) numOuts++] = outputChannelData[plan.outputs[(size_t) k]];

    // A wrapped output nobody offered stays silent.
    for (int ch = 0; ch < juce::jmin (numOutputChannels, maxChannels); ++ch)
        if (! plan.outputOffered[(size_t) ch])
            juce::FloatVectorOperations::clear (outputChannelData[ch], numSamples);

    if (outer != nullptr)
        outer->audioDeviceIOCallbackWithContext (inputPointers.data(), numIns, outputPointers.data(), numOuts, numSamples, context);
}
