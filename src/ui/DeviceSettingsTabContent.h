#pragma once

#include "ui/TabContent.h"

#include <functional>

/** The "Audio I/O" tab: the input device, output device and output pair
    selectors (owned by the main component) and the test-tone button.
*/
class DeviceSettingsTabContent final : public TabContent
    , private juce::ComboBox::Listener
{
public:
    DeviceSettingsTabContent();
    ~DeviceSettingsTabContent() override;

    std::function<void()> onTestToneClicked;

    /** Shows the main component's selectors here; the tab never owns them. */
    void setComboBoxes (juce::ComboBox* input, juce::ComboBox* output, juce::ComboBox* pair);

    juce::Component* getActionButton() override { return &testToneButton; }
    juce::TextButton& getTestToneButton() noexcept { return testToneButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static const juce::String pipeWireNoteText;
    const juce::Label& getPipeWireNote() const noexcept { return pipeWireNote; }

private:
    void comboBoxChanged (juce::ComboBox*) override { updatePipeWireNote(); }

    /** PipeWire's ALSA plug-in carries one pair: say where the other channels are. */
    void updatePipeWireNote();

    juce::Label pipeWireNote;
    juce::Label inputDeviceLabel, outputDeviceLabel, outputPairLabel;
    juce::TextButton testToneButton;
    juce::ComboBox* inputDeviceCombo = nullptr;
    juce::ComboBox* outputDeviceCombo = nullptr;
    juce::ComboBox* outputPairCombo = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSettingsTabContent)
};
