/*
 * Checks that the device tab shows its PipeWire note while either combo box has the "PipeWire
 * Sound Server" entry selected, and hides it otherwise. The fixture gives both combos the same
 * three entries and selects "system" without notification. It then hands the combos to the tab
 * before sizing it, so each case starts with the note hidden.
 */
#include "ui/DeviceSettingsTabContent.h"

#include <gtest/gtest.h>

namespace
{
struct TabWithDevices
{
    TabWithDevices()
    {
        for (auto* combo : { &input, &output })
        {
            combo->addItem ("(No Device)", 1);
            combo->addItem ("system", 2);
            combo->addItem ("PipeWire Sound Server", 3);
            combo->setSelectedId (2, juce::dontSendNotification);
        }

        tab.setComboBoxes (&input, &output, nullptr);
        tab.setBounds (0, 0, 600, 150);
    }

    juce::ComboBox input, output;
    DeviceSettingsTabContent tab;
};

TEST (DeviceTabPipeWireNote, ShownWhilePipeWiresAlsaDeviceIsChosenOnEitherSide)
{
    TabWithDevices f;
    EXPECT_FALSE (f.tab.getPipeWireNote().isVisible());

    // The synchronous notification lets the tab react before the next expectation. The note must
    // then mention pw-jack and fit inside the 600x150 tab.
    f.output.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_TRUE (f.tab.getPipeWireNote().isVisible());
    EXPECT_TRUE (f.tab.getPipeWireNote().getText().contains ("pw-jack"));
    EXPECT_TRUE (f.tab.getLocalBounds().contains (f.tab.getPipeWireNote().getBounds()));

    f.output.setSelectedId (2, juce::sendNotificationSync);
    f.input.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_TRUE (f.tab.getPipeWireNote().isVisible());

    f.input.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (f.tab.getPipeWireNote().isVisible());
}

TEST (DeviceTabPipeWireNote, ADeviceRestoredBeforeTheTabExistsShowsItAtOnce)
{
    juce::ComboBox input;
    input.addItem ("PipeWire Sound Server", 1);
    input.setSelectedId (1, juce::dontSendNotification);
    DeviceSettingsTabContent tab;

    // The selection was made silently before the combo was handed over, so the note can only be
    // visible if setComboBoxes checks the current selection itself.
    tab.setComboBoxes (&input, nullptr, nullptr);

    EXPECT_TRUE (tab.getPipeWireNote().isVisible());
}
} // namespace
