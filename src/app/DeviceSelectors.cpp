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

    selector.setSelectedItemIndex (0, juce::dontSendNotification);
    juce::Logger::writeToLog (side + " device not available: " + name + " - falling back to No Device");
}

void DeviceSelectors::choose (bool isInput, const juce::String& name, bool isAvailable)
{
    if (! isAvailable)
        return selectorFor (isInput).setSelectedItemIndex (0, juce::sendNotificationAsync);

    chooseIfListed (isInput, name);
}

void DeviceSelectors::chooseIfListed (bool isInput, const juce::String& name)
{
    auto& selector = selectorFor (isInput);

    for (int i = 0; i < selector.getNumItems(); ++i)
        if (selector.getItemText (i) == name)
            return selector.setSelectedItemIndex (i, juce::sendNotificationAsync);
}

void DeviceSelectors::choosePairLater (int pairIndex, bool logIt)
{
    // The pair list is filled by the output device's bring-up and refilled by the
    // selectors' posted notifications; the pair is chosen after them, or it would be lost.
    juce::MessageManager::callAsync ([this, token = alive, pairIndex, logIt]
                                     {
                                         if (! *token || pairIndex < 0 || pairIndex >= pair.getNumItems())
                                             return;

                                         pair.setSelectedItemIndex (pairIndex, juce::sendNotificationSync);

                                         if (logIt)
                                             juce::Logger::writeToLog ("Restored output pair: " + juce::String (pairIndex)); });
}
