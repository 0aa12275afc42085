/*
 * Wraps an ALSA or JACK device type. scanForDevices keeps the inner list of inputs, narrowed on
 * JACK to clients that DeviceChannelRules says have inputs, and the index methods translate
 * between that list and the inner one. createDevice builds the inner device and, when channels
 * must be narrowed, wraps it in a SelectedChannelsDevice. inputNames stays empty until the first
 * scan. Device list changes from the inner type are forwarded to this type's listeners.
 */
#include "audio/SelectedChannelsDeviceType.h"

#include "audio/DeviceChannelRules.h"
#include "audio/JackClientDeviceType.h"
#include "audio/JackClientName.h"
#include "audio/JackPortScan.h"
#include "audio/SelectedChannelsDevice.h"

namespace
{
// Channels 0 to count - 1; a count of zero gives an empty list.
juce::Array<int> firstChannels (int count)
{
    juce::Array<int> channels;

    for (int k = 0; k < count; ++k)
        channels.add (k);

    return channels;
}
} // namespace

SelectedChannelsDeviceType::SelectedChannelsDeviceType (std::unique_ptr<juce::AudioIODeviceType> wrapped)
    : juce::AudioIODeviceType (wrapped->getTypeName()), inner (std::move (wrapped))
{
    // Registered for the inner type's list changes until the destructor removes it.
    inner->addListener (this);
}

SelectedChannelsDeviceType::~SelectedChannelsDeviceType()
{
    inner->removeListener (this);
}

void SelectedChannelsDeviceType::addTo (juce::AudioDeviceManager& manager)
{
    // A name given by a session manager takes a JACK client of the app's own: the
    // framework's is named at build time.
    auto* jack = JackClientName::isGiven() ? new JackClientDeviceType() : juce::AudioIODeviceType::createAudioIODeviceType_JACK();

    // ALSA comes before JACK; a factory that returns null, as JUCE does for a type not built in,
    // is skipped, and each wrapper owns its inner type.
    for (auto* type : { juce::AudioIODeviceType::createAudioIODeviceType_ALSA(), jack })
        if (type != nullptr)
            manager.addAudioDeviceType (std::make_unique<SelectedChannelsDeviceType> (std::unique_ptr<juce::AudioIODeviceType> (type)));
}

//==============================================================================
void SelectedChannelsDeviceType::scanForDevices()
{
    inner->scanForDevices();
    // Each scan starts again from the inner type's full list of inputs.
    inputNames = inner->getDeviceNames (true);

    if (! isJack())
        return;

    // A sink's client shows only monitor ports as sources: it is no input device.
    const auto graph = JackPortScan::listPorts();

    // When the port scan finds nothing, every inner input name is kept.
    if (graph.empty())
        return;

    juce::StringArray offered;

    for (const auto& name : inputNames)
        if (DeviceChannelRules::jackClientHasInputs (name, graph))
            offered.add (name);

    inputNames = offered;
}

juce::StringArray SelectedChannelsDeviceType::getDeviceNames (bool wantInputNames) const
{
    // Outputs are never filtered; only input names come from the narrowed list.
    return wantInputNames ? inputNames : inner->getDeviceNames (false);
}

int SelectedChannelsDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    const auto index = inner->getDefaultDeviceIndex (forInput);

    if (! forInput)
        return index;

    // The inner default is mapped by name; one that was filtered out becomes 0. Example: inner
    // inputs A, B, C with default C and filtered list A, C give 1.
    return juce::jmax (0, inputNames.indexOf (inner->getDeviceNames (true)[index]));
}

int SelectedChannelsDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    // A wrapper is unknown to the inner type, so it is found by the names it was created with.
    if (auto* selected = dynamic_cast<SelectedChannelsDevice*> (device))
        return asInput ? inputNames.indexOf (selected->inputDeviceName)
                       : inner->getDeviceNames (false).indexOf (selected->outputDeviceName);

    const auto index = inner->getIndexOfDevice (device, asInput);
    // Other devices came from the inner type; their input index is translated by name into the
    // narrowed list.
    return asInput ? inputNames.indexOf (inner->getDeviceNames (true)[index]) : index;
}

juce::AudioIODevice* SelectedChannelsDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    // An input name that is not in the narrowed list reaches the inner type as an empty name.
    const auto inputName = inputNames.contains (inputDeviceName) ? inputDeviceName : juce::String();
    std::unique_ptr<juce::AudioIODevice> device (inner->createDevice (outputDeviceName, inputName));

    if (device == nullptr)
        return nullptr;

    const auto ins = device->getInputChannelNames().size();
    const auto outs = device->getOutputChannelNames().size();
    // Every channel is offered until a rule narrows the inputs or outputs.
    auto offeredInputs = firstChannels (ins);
    auto offeredOutputs = firstChannels (outs);

    if (isJack())
    {
        // JACK inputs are narrowed only for a named input and a port scan that found ports.
        if (inputName.isNotEmpty())
            if (const auto graph = JackPortScan::listPorts(); ! graph.empty())
                offeredInputs = DeviceChannelRules::jackInputs (inputName, device->getInputChannelNames(), graph);
    }
    else
    {
        // A PipeWire ALSA device keeps its first pipeWireAlsaChannels channels, or fewer when it
        // has fewer.
        if (DeviceChannelRules::isPipeWireAlsaDevice (inputName))
            offeredInputs = firstChannels (juce::jmin (ins, DeviceChannelRules::pipeWireAlsaChannels));

        if (DeviceChannelRules::isPipeWireAlsaDevice (outputDeviceName))
            offeredOutputs = firstChannels (juce::jmin (outs, DeviceChannelRules::pipeWireAlsaChannels));
    }

    // When nothing was narrowed the inner device itself is returned, without a wrapper.
    if (offeredInputs.size() == ins && offeredOutputs.size() == outs)
        return device.release();

    juce::Logger::writeToLog ("Offering " + juce::String (offeredInputs.size()) + " of " + juce::String (ins)
                              + " input and " + juce::String (offeredOutputs.size()) + " of " + juce::String (outs)
                              + " output channels of '" + device->getName() + "'");

    // The wrapper takes ownership of the inner device and keeps both names for getIndexOfDevice.
    return new SelectedChannelsDevice (std::move (device), offeredInputs, offeredOutputs, inputName, outputDeviceName);
}
