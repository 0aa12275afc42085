/*
 * Fills the pair selector from an open device: logs its output count, adds one item per name that
 * DeviceManager::getPairNames returns, and posts selection of the first item.
 */
#include "audio/OutputPairList.h"

#include "audio/DeviceManager.h"

void OutputPairList::fill (juce::ComboBox& selector, juce::AudioIODevice& device)
{
    const auto step = juce::String::fromUTF8 ("  → ");
    const auto names = device.getOutputChannelNames();
    const auto count = names.size();
    juce::Logger::writeToLog (step + "Device has " + juce::String (count) + " output channels");

    if (count % 2 != 0)
        juce::Logger::writeToLog (juce::String::fromUTF8 ("  ⚠ Warning: Device has odd number of output channels (")
                                  + juce::String (count) + "), last channel will be ignored");

    const auto pairNames = DeviceManager::getPairNames (names);

    // Item ids start at 1 because a ComboBox treats id 0 as no selection, so item id k + 1 stands
    // for pair k.
    for (int k = 0; k < pairNames.size(); ++k)
        selector.addItem (pairNames[k], k + 1);

    if (selector.getNumItems() > 0)
    {
        // Posted rather than sent, so the selector's listeners react from the message loop and not
        // inside fill.
        selector.setSelectedItemIndex (0, juce::sendNotificationAsync);
        juce::Logger::writeToLog (step + "Selected default output pair 0 (channels 0-1)");
    }
}
