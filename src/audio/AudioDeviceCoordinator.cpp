/*
 * Keeps the input and output device selectors, the output pair selector and the device manager in
 * step. A user's choice goes through handleInputDeviceChanged or handleOutputDeviceChanged into
 * applySetup, which switches device type when needed and skips re-opening what already runs.
 * Change broadcasts from the manager lead to refresh, which refills the lists and keeps the
 * remembered selections or falls back to No Device. When a chosen device vanishes, noteLoss
 * records it in pendingReturn. The once-a-second timer then rescans until the device is listed
 * again, reopens it through reopenReturned, and lets startCheck judge whether it really starts.
 */
#include "audio/AudioDeviceCoordinator.h"

#include "audio/ChannelMap.h"
#include "audio/DeviceManager.h"
#include "audio/OutputPairList.h"

// The text of item ID 1, at index 0 in both device selectors. namesADevice treats it like empty
// text: no device on that side.
const juce::String AudioDeviceCoordinator::noDevice = "(No Device)";

namespace
{
// Width of the output channel mask. Bits 0-31 are set, which is the range the output handler's log
// names.
constexpr int requestedChannels = 32;
// Every input the routing and the meters reach: a 64-input stage box is heard whole.
constexpr int requestedInputs = ChannelMap::maxChannels;

// Collects the texts in item-index order, so an indexOf result can go straight to
// setSelectedItemIndex; a missing text gives -1.
juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;

    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));

    return texts;
}

/** A sub-step of an event in the debug log. */
juce::String step (const juce::String& text)
{
    return juce::String::fromUTF8 ("  → ") + text;
}

// The one test for whether a side is wanted and should be opened. It is false for empty text and
// for noDevice.
bool namesADevice (const juce::String& text)
{
    return text.isNotEmpty() && text != AudioDeviceCoordinator::noDevice;
}
} // namespace

// The selector pointers are used without null checks, so all three must stay valid for this
// object's lifetime. Each hook is tested for emptiness before it is called, so hooks may be set
// after construction.
AudioDeviceCoordinator::AudioDeviceCoordinator (juce::AudioDeviceManager& deviceManagerToUse,
                                                juce::ComboBox* inputSelector,
                                                juce::ComboBox* outputSelector,
                                                juce::ComboBox* pairSelector)
    : deviceManager (deviceManagerToUse), inputDeviceSelector (inputSelector), outputDeviceSelector (outputSelector), outputPairSelector (pairSelector)
{
    deviceManager.addChangeListener (this);
    startTimer (1000);
}

AudioDeviceCoordinator::~AudioDeviceCoordinator()
{
    // Both callback sources are stopped first, so neither refresh nor the watchdog can run during
    // destruction.
    stopTimer();
    deviceManager.removeChangeListener (this);
}

//==============================================================================
void AudioDeviceCoordinator::fillDeviceLists()
{
    // Clearing without notification keeps the change handlers from firing while the lists are
    // rebuilt.
    inputDeviceSelector->clear (juce::dontSendNotification);
    outputDeviceSelector->clear (juce::dontSendNotification);
    inputDeviceSelector->addItem (noDevice, 1);
    outputDeviceSelector->addItem (noDevice, 1);

    // ComboBox IDs must be non-zero and 1 is taken, so devices count up from 2 across all types.
    // Types listing inputs {A, B} and {C} give IDs 2, 3 and 4. A name listed by two types appears
    // twice.
    int inputId = 2, outputId = 2;

    for (auto* type : deviceManager.getAvailableDeviceTypes())
    {
        for (const auto& name : type->getDeviceNames (true))
            inputDeviceSelector->addItem (name, inputId++);

        for (const auto& name : type->getDeviceNames (false))
            outputDeviceSelector->addItem (name, outputId++);
    }
}

void AudioDeviceCoordinator::updateDeviceList()
{
    inputDeviceSelector->clear (juce::sendNotificationAsync);
    outputDeviceSelector->clear (juce::sendNotificationAsync);
    fillDeviceLists();

    for (auto* selector : { inputDeviceSelector, outputDeviceSelector })
        selector->setSelectedItemIndex (selector->getNumItems() > 1 ? 1 : 0, juce::sendNotificationAsync);
}

bool AudioDeviceCoordinator::checkDeviceAvailable (const juce::String& name, bool isInput) const
{
    // A side deliberately off counts as available, so it never causes a loss to be noted.
    if (name.isEmpty() || name == noDevice)
        return true;

    // Checks the selector's list, not the manager's, so it reflects the last fillDeviceLists.
    return itemTexts (isInput ? *inputDeviceSelector : *outputDeviceSelector).contains (name);
}

//==============================================================================
void AudioDeviceCoordinator::handleInputDeviceChanged()
{
    const auto name = inputDeviceSelector->getText();
    // Starting from the current setup keeps the output side and its channels as they are.
    auto setup = deviceManager.getAudioDeviceSetup();

    if (namesADevice (name))
    {
        // A real choice drops any awaited return, so the watchdog does not reopen a lost device
        // over it.
        pendingReturn.cancel ("'" + name + "' was chosen");
        // Every input explicitly: with the use-default flag the framework may remember
        // an earlier setup's count and open the device with no inputs at all.
        setup.inputDeviceName = name;
        setup.useDefaultInputChannels = false;
        setup.inputChannels.clear();
        // Sets bits 0-63 of the input mask.
        setup.inputChannels.setRange (0, requestedInputs, true);
    }
    else
    {
        setup.inputDeviceName = {};
        setup.useDefaultInputChannels = false;
    }

    // An output the window already shows as gone is not opened again on its behalf.
    if (! namesADevice (outputDeviceSelector->getText()))
        setup.outputDeviceName = {};

    // Passing true makes applySetup look up the device type by the input name.
    const auto error = applySetup (setup, true);

    if (error.isNotEmpty())
        juce::Logger::writeToLog ("Could not open the input device '" + name + "': " + error);

    // Both hooks run even when opening failed, so listeners see the state the manager is actually
    // in.
    if (onInputDeviceChanged)
        onInputDeviceChanged();

    if (onDevicesChanged)
        onDevicesChanged();
}

void AudioDeviceCoordinator::handleOutputDeviceChanged()
{
    const auto name = outputDeviceSelector->getText();
    juce::Logger::writeToLog ("OUTPUT DEVICE CHANGED: " + name);

    auto setup = deviceManager.getAudioDeviceSetup();

    if (namesADevice (name))
    {
        pendingReturn.cancel ("'" + name + "' was chosen");
        // Every output the device has, so that any pair is audible; the routing
        // silences all but the chosen one.
        setup.outputDeviceName = name;
        setup.useDefaultOutputChannels = false;
        setup.outputChannels.clear();
        // Sets bits 0-31.
        setup.outputChannels.setRange (0, requestedChannels, true);
        juce::Logger::writeToLog (step ("Enabling output channels 0-31 (every channel the device has)"));
    }
    else
    {
        setup.outputDeviceName = {};
        setup.useDefaultOutputChannels = false;
        juce::Logger::writeToLog (step ("Disabling output"));
    }

    if (! namesADevice (inputDeviceSelector->getText()))
        setup.inputDeviceName = {};

    const auto error = applySetup (setup, false);

    if (error.isNotEmpty())
        juce::Logger::writeToLog (step ("ERROR setting audio device: " + error));
    else
        juce::Logger::writeToLog (step ("Audio device setup successful"));

    // The pair list is rebuilt from the device actually open after the attempt. When nothing
    // opened, it stays empty.
    outputPairSelector->clear (juce::sendNotificationAsync);

    if (auto* device = deviceManager.getCurrentAudioDevice())
        OutputPairList::fill (*outputPairSelector, *device);

    if (onOutputDeviceChanged)
        onOutputDeviceChanged();

    if (onDevicesChanged)
        onDevicesChanged();
}

void AudioDeviceCoordinator::handleOutputChannelChanged()
{
    // -1 when nothing is selected. Pair 2 logs channels 4-5.
    const auto p = outputPairSelector->getSelectedItemIndex();
    juce::Logger::writeToLog ("OUTPUT CHANNEL PAIR CHANGED: pair " + juce::String (p) + " (channels " + juce::String (2 * p)
                              + "-" + juce::String (2 * p + 1) + ")");

    if (onOutputChannelChanged)
        onOutputChannelChanged();

    if (onDevicesChanged)
        onDevicesChanged();
}

//==============================================================================
juce::AudioIODeviceType* AudioDeviceCoordinator::findTypeOf (const juce::String& name, bool isInput) const
{
    // Types are tried in the manager's order, so a name listed by several types resolves to the
    // first. Returns nullptr when no type lists it.
    for (auto* type : deviceManager.getAvailableDeviceTypes())
        if (type->getDeviceNames (isInput).contains (name))
            return type;

    return nullptr;
}

// Takes the setup by value so it can clear the other side and reset the rate without touching the
// caller's copy.
juce::String AudioDeviceCoordinator::applySetup (juce::AudioDeviceManager::AudioDeviceSetup setup, bool forInput)
{
    const auto& name = forInput ? setup.inputDeviceName : setup.outputDeviceName;
    // An empty name skips the lookup, so the device type is never switched for a side being turned
    // off.
    auto* type = name.isNotEmpty() ? findTypeOf (name, forInput) : nullptr;

    if (type != nullptr && type->getTypeName() != deviceManager.getCurrentAudioDeviceType())
    {
        // The manager opens devices of its current type only; an input and an output
        // of different types cannot run together.
        juce::Logger::writeToLog ("Switching audio device type to " + type->getTypeName() + " for '" + name + "'");

        auto& otherName = forInput ? setup.outputDeviceName : setup.inputDeviceName;
        auto* otherSelector = forInput ? outputDeviceSelector : inputDeviceSelector;

        // The other side survives only if the new type lists it. Otherwise it is emptied, and its
        // selector is moved to No Device with async notification, so its handler runs afterwards.
        if (otherName.isNotEmpty() && ! type->getDeviceNames (! forInput).contains (otherName))
        {
            juce::Logger::writeToLog (juce::String (forInput ? "Output" : "Input") + " device '" + otherName
                                      + "' is not a " + type->getTypeName() + " device - switching to No Device");
            otherName = {};
            otherSelector->setSelectedItemIndex (0, juce::sendNotificationAsync);
        }

        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        // Zero rate and buffer size let the manager pick defaults for the new type instead of
        // keeping the old type's values.
        setup.sampleRate = 0.0;
        setup.bufferSize = 0;
    }

    // The same devices running already: re-opening would only interrupt the sound
    // (and, on JACK, undo the user's patchbay).
    const auto current = deviceManager.getAudioDeviceSetup();
    const auto sameDevices = setup.inputDeviceName == current.inputDeviceName
                             && setup.outputDeviceName == current.outputDeviceName;
    const auto nothingToOpen = setup.inputDeviceName.isEmpty() && setup.outputDeviceName.isEmpty();

    // Returns early when the names are unchanged and the manager's state already matches them.
    // Both sides empty with no device open counts as matching, and so does a device that is
    // running. The same names with a stopped device are opened again.
    if (sameDevices && (nothingToOpen ? deviceManager.getCurrentAudioDevice() == nullptr : isDeviceRunning()))
        return {};

    // Returns the manager's error text, which is empty on success.
    return deviceManager.setAudioDeviceSetup (setup, true);
}

//==============================================================================
void AudioDeviceCoordinator::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &deviceManager)
        refresh();
}

void AudioDeviceCoordinator::refresh()
{
    juce::Logger::writeToLog ("Audio device configuration changed - refreshing device lists");

    // Read before fillDeviceLists clears the selectors, which loses their text.
    const auto rememberedInput = inputDeviceSelector->getText();
    const auto rememberedOutput = outputDeviceSelector->getText();

    fillDeviceLists();

    // Either side gone is enough to record a loss; noteLoss keeps only the first record.
    if (! checkDeviceAvailable (rememberedInput, true) || ! checkDeviceAvailable (rememberedOutput, false))
        noteLoss (rememberedInput, rememberedOutput);

    restoreSelection (*inputDeviceSelector, rememberedInput, "Input");
    restoreSelection (*outputDeviceSelector, rememberedOutput, "Output");

    juce::Logger::writeToLog ("Device list refresh complete");
}

void AudioDeviceCoordinator::restoreSelection (juce::ComboBox& selector, const juce::String& remembered, const juce::String& side)
{
    // With empty remembered text, the selector is left as the refill left it, with nothing
    // selected.
    if (remembered.isEmpty())
        return;

    const auto index = itemTexts (selector).indexOf (remembered);

    if (index >= 0)
    {
        // Still listed: nothing to re-open, so nothing is notified.
        selector.setSelectedItemIndex (index, juce::dontSendNotification);
        return;
    }

    juce::Logger::writeToLog (side + " device '" + remembered + "' no longer available - switching to No Device");
    // Async notification runs the change handler later, which then applies No Device to that side.
    selector.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

//==============================================================================
bool AudioDeviceCoordinator::isDeviceRunning() const
{
    auto* device = deviceManager.getCurrentAudioDevice();
    // A device that is open but not playing counts as stopped.
    return device != nullptr && device->isOpen() && device->isPlaying();
}

bool AudioDeviceCoordinator::wantsDevice() const
{
    return namesADevice (inputDeviceSelector->getText()) || namesADevice (outputDeviceSelector->getText());
}

// The "|" markers keep the input and output lists of each type apart, so a name moving between
// lists changes the result. Input ["A"] with no outputs gives ["A","|","|"]; the reverse gives
// ["|","A","|"].
juce::StringArray AudioDeviceCoordinator::listedDeviceNames() const
{
    juce::StringArray names;

    for (auto* type : deviceManager.getAvailableDeviceTypes())
    {
        names.addArray (type->getDeviceNames (true));
        names.add ("|");
        names.addArray (type->getDeviceNames (false));
        names.add ("|");
    }

    return names;
}

void AudioDeviceCoordinator::checkDevicesAlive()
{
    checkStarted();
    const auto running = isDeviceRunning();

    // Acts only on the tick where the device stops, and only when a side is still chosen.
    if (wasRunning && ! running && wantsDevice())
    {
        juce::Logger::writeToLog ("Audio device stopped running - rescanning devices");

        for (auto* type : deviceManager.getAvailableDeviceTypes())
            type->scanForDevices();

        refresh();

        // Listed again already (a server restarted between two checks): lost all the
        // same, and reopened below.
        if (! pendingReturn.isPending() && ! isDeviceRunning() && wantsDevice())
            noteLoss (inputDeviceSelector->getText(), outputDeviceSelector->getText());
    }
    else if (! running && (pendingReturn.isPending() || ++ticksWithoutDevice >= 2))
    {
        // Without a running device, look for new ones now and then (ALSA never rescans);
        // every time while a device is awaited, so that it is heard again soon.
        ticksWithoutDevice = 0;
        const auto before = listedDeviceNames();

        for (auto* type : deviceManager.getAvailableDeviceTypes())
            type->scanForDevices();

        // Refreshing only on a real change avoids needless loss checks and selection restores.
        if (listedDeviceNames() != before)
            refresh();
    }

    if (running)
        ticksWithoutDevice = 0;

    // Kept for the next tick's test for a device that has just stopped.
    wasRunning = running;

    // The awaited device is reopened on the tick its name appears in any type's lists.
    if (pendingReturn.isPending() && pendingReturn.isListed (deviceManager.getAvailableDeviceTypes()))
        reopenReturned();
}

void AudioDeviceCoordinator::checkStarted()
{
    // Armed only for the ticks right after a return, and while a return does not start.
    if (! startCheck.isArmed())
        return;

    // Read before the check, so the hooks below fire only when the given-up state changes.
    const auto failing = startCheck.hasGivenUp();

    if (startCheck.check (blocksNow(), timeNowMs(), inputDeviceSelector->getText(), outputDeviceSelector->getText())
        == DeviceStartCheck::Verdict::openAgain)
    {
        // Closes the device, restarts the timing from the current block count and clock, and then
        // opens the same devices again.
        deviceManager.closeAudioDevice();
        startCheck.rearm (blocksNow(), timeNowMs());
        openAwaited (startCheck.getDevices());
    }

    // Over once it started or another device is shown.
    if (failing && ! startCheck.hasGivenUp() && onStartFailureOver)
        onStartFailureOver();
    else if (! failing && startCheck.hasGivenUp() && onStartFailed)
        onStartFailed (DeviceReturn::nameOf (startCheck.getDevices()));
}

//==============================================================================
void AudioDeviceCoordinator::noteLoss (const juce::String& input, const juce::String& output)
{
    // A second side lost later keeps the first record: it holds the pair and channel.
    if (pendingReturn.isPending())
        return;

    // The current type is stored so that openAwaited can switch back to it. The pair is the
    // selector's current index.
    DeviceReturn::Awaited lost { deviceManager.getCurrentAudioDeviceType(), input, output, outputPairSelector->getSelectedItemIndex(), -1 };

    // The hook takes the record by non-const reference before expect stores it, so values it
    // writes become part of what is awaited.
    if (onDevicesLost)
        onDevicesLost (lost);

    pendingReturn.expect (lost);
}

void AudioDeviceCoordinator::awaitDevices (const juce::String& input, const juce::String& output, int pair)
{
    if (! checkDeviceAvailable (input, true) || ! checkDeviceAvailable (output, false))
        pendingReturn.expect ({ {}, input, output, pair, -1 });

    if (onDevicesChanged)
        onDevicesChanged();
}

void AudioDeviceCoordinator::cancelReturn (const juce::String& reason)
{
    // Without a pending return, nothing happens and no hook fires.
    if (! pendingReturn.isPending())
        return;

    pendingReturn.cancel (reason);

    if (onDevicesChanged)
        onDevicesChanged();
}

void AudioDeviceCoordinator::reopenReturned()
{
    // Taken before reopening, so the handlers' own cancel calls find nothing pending.
    const auto back = pendingReturn.take();
    juce::Logger::writeToLog ("Audio device '" + pendingReturn.getDeviceName() + "' returned - reopening it");

    // A device the framework still holds may be bound to the server that died.
    deviceManager.closeAudioDevice();

    // Without a block counter, no start check is armed and the reopened device is trusted to run.
    if (getBlocksProcessed)
        startCheck.arm (back, blocksNow(), timeNowMs());

    openAwaited (back);
}

void AudioDeviceCoordinator::openAwaited (const DeviceReturn::Awaited& back)
{
    // An empty type, as awaitDevices records it, keeps the current type.
    if (back.type.isNotEmpty() && back.type != deviceManager.getCurrentAudioDeviceType())
        deviceManager.setCurrentAudioDeviceType (back.type, true);

    // The lists are refilled for the possibly new type before the names are looked up in them.
    fillDeviceLists();

    for (auto [selector, name] : { std::pair (inputDeviceSelector, back.input), std::pair (outputDeviceSelector, back.output) })
        selector->setSelectedItemIndex (juce::jmax (0, itemTexts (*selector).indexOf (name)), juce::dontSendNotification);

    // Input is applied first so that the output handler, running last, rebuilds the pair list for
    // the final device.
    handleInputDeviceChanged();
    handleOutputDeviceChanged();

    if (onDevicesReturned)
        onDevicesReturned (back);
}
