/*
 * Chooses entries in the input, output and output-pair combo boxes for each kind of caller, and
 * records where each change came from so the boxes' onChange handlers can read it. Each chooser
 * sets the side's origin before it changes the selection. takeOrigin hands the origin out once and
 * resets it to the window, so any change with nothing recorded counts as made in the window.
 * Posted calls hold the shared alive flag and do nothing once the selectors are destroyed.
 */
#include "app/DeviceSelectors.h"

void DeviceSelectors::restore (bool isInput, const juce::String& name)
{
    // Without a saved name (the first run) the first real device the list chose stays.
    if (name.isEmpty())
        return;

    auto& selector = selectorFor (isInput);
    const juce::String side = isInput ? "Input" : "Output";

    for (int i = 0; i < selector.getNumItems(); ++i)
    {
        if (selector.getItemText (i) == name)
        {
            selector.setSelectedItemIndex (i, juce::dontSendNotification);
            juce::Logger::writeToLog ("Restored " + side.toLowerCase() + " device: " + name);
            return;
        }
    }

    // Index 0 is the fallback entry; no notification is sent, so no onChange handler runs from
    // here.
    selector.setSelectedItemIndex (0, juce::dontSendNotification);
    juce::Logger::writeToLog (side + " device not available: " + name + " - falling back to No Device");
}

void DeviceSelectors::choose (bool isInput, const juce::String& name, bool isAvailable)
{
    auto& selector = selectorFor (isInput);

    for (int i = 0; i < selector.getNumItems(); ++i)
    {
        // When the device is unavailable, the first pass matches, so index 0 is chosen; an empty
        // list chooses nothing.
        if (! isAvailable || selector.getItemText (i) == name)
        {
            (isInput ? inputOrigin : outputOrigin) = ChangeOrigin::file();
            // The notification is posted, so the origin stays set until the handler runs and takes
            // it.
            return selector.setSelectedItemIndex (isAvailable ? i : 0, juce::sendNotificationAsync);
        }
    }
}

bool DeviceSelectors::chooseNow (bool isInput, const juce::String& name, ChangeOrigin origin)
{
    auto& selector = selectorFor (isInput);

    // Already shown: nothing is notified, and false tells the caller that nothing changed.
    if (selector.getText() == name)
        return false;

    for (int i = 0; i < selector.getNumItems(); ++i)
    {
        if (selector.getItemText (i) == name)
        {
            (isInput ? inputOrigin : outputOrigin) = origin;
            // The notification is synchronous: the onChange handler runs inside this call and
            // reads the origin just set.
            selector.setSelectedItemIndex (i, juce::sendNotificationSync);
            return true;
        }
    }

    return false;
}

bool DeviceSelectors::choosePairNow (int pairIndex, ChangeOrigin origin)
{
    if (pairIndex < 0 || pairIndex >= pair.getNumItems())
        return false;

    pairOrigin = origin;
    pair.setSelectedItemIndex (pairIndex, juce::sendNotificationSync);
    // takePairOrigin does not reset the pair origin, so it is put back to the window here, after
    // the synchronous handler has read it.
    pairOrigin = ChangeOrigin::window();
    return true;
}

ChangeOrigin DeviceSelectors::takeOrigin (bool isInput) noexcept
{
    auto& origin = isInput ? inputOrigin : outputOrigin;
    // Read once per change: a second take in the same change gets the window.
    return std::exchange (origin, ChangeOrigin::window());
}

ChangeOrigin DeviceSelectors::takePairOrigin() noexcept
{
    return pairOrigin;
}

void DeviceSelectors::choosePairLater (int pairIndex, bool logIt)
{
    // The pair list is filled by the output device's bring-up and refilled by the
    // selectors' posted notifications; the pair is chosen after them, or it would be lost.
    juce::MessageManager::callAsync ([this, token = alive, pairIndex, logIt]
                                     {
                                         // The range is checked when the call runs, not when it
                                         // was posted, because the list may have been refilled in
                                         // between.
                                         if (! *token || pairIndex < 0 || pairIndex >= pair.getNumItems())
                                             return;

                                         pairOrigin = ChangeOrigin::file();
                                         pair.setSelectedItemIndex (pairIndex, juce::sendNotificationSync);
                                         pairOrigin = ChangeOrigin::window();

                                         if (logIt)
                                             juce::Logger::writeToLog ("Restored output pair: " + juce::String (pairIndex)); });
}

juce::StringArray DeviceSelectors::getPairNames() const
{
    juce::StringArray names;

    for (int i = 0; i < pair.getNumItems(); ++i)
        names.add (pair.getItemText (i));

    return names;
}
