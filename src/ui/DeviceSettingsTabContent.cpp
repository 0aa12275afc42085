/*
 * Builds the Audio I/O tab around three combo boxes that this tab never deletes. setComboBoxes
 * styles them, listens to them and adds them as children; the destructor removes both the listener
 * and the parent link again. Each selector change reruns updatePipeWireNote, which shows a note
 * when the input or output selector names PipeWire's ALSA device. resized places labels and combos
 * in three columns centred vertically, and the test button forwards clicks to onTestToneClicked.
 */
#include "ui/DeviceSettingsTabContent.h"

#include "audio/DeviceChannelRules.h"
#include "look/ColorScheme.h"
#include "look/Typography.h"

const juce::String DeviceSettingsTabContent::pipeWireNoteText =
    "PipeWire's ALSA device carries inputs 1-2 and outputs 1-2 only. Every channel of an interface "
    "is reached through PipeWire's JACK layer: start the app with pw-jack.";

DeviceSettingsTabContent::DeviceSettingsTabContent()
{
    using namespace ColorScheme;

    // Each pair holds a label and its caption, and all three get the same style.
    for (auto [label, text] : { std::pair { &inputDeviceLabel, "Input Device" },
                                std::pair { &outputDeviceLabel, "Output Device" },
                                std::pair { &outputPairLabel, "Output Pair" } })
    {
        addAndMakeVisible (*label);
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
        label->setColour (juce::Label::textColourId, TextSecondary);
    }

    // addChildComponent leaves the note hidden until updatePipeWireNote decides otherwise.
    addChildComponent (pipeWireNote);
    pipeWireNote.setText (pipeWireNoteText, juce::dontSendNotification);
    pipeWireNote.setJustificationType (juce::Justification::centredLeft);
    pipeWireNote.setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
    pipeWireNote.setColour (juce::Label::textColourId, Tertiary);

    addAndMakeVisible (testToneButton);
    testToneButton.setButtonText ("Test Output");
    testToneButton.onClick = [this]
    {
        if (onTestToneClicked)
            onTestToneClicked();
    };
    testToneButton.setColour (juce::TextButton::buttonColourId, Tertiary);
    testToneButton.setColour (juce::TextButton::buttonOnColourId, TertiaryDark);
    testToneButton.setColour (juce::TextButton::textColourOffId, BackgroundDarkest);
    testToneButton.setColour (juce::TextButton::textColourOnId, BackgroundDarkest);
}

DeviceSettingsTabContent::~DeviceSettingsTabContent()
{
    // Only detach the selectors: they belong to the main component.
    for (auto* combo : { inputDeviceCombo, outputDeviceCombo, outputPairCombo })
    {
        if (combo != nullptr)
        {
            combo->removeListener (this);
            // The selectors outlive this tab, so both the listener and the parent link are removed
            // here.
            removeChildComponent (combo);
        }
    }
}

void DeviceSettingsTabContent::setComboBoxes (juce::ComboBox* input, juce::ComboBox* output, juce::ComboBox* pair)
{
    using namespace ColorScheme;

    inputDeviceCombo = input;
    outputDeviceCombo = output;
    outputPairCombo = pair;

    // Any of the three pointers may be null; null ones are skipped here and in layout.
    for (auto* combo : { input, output, pair })
    {
        if (combo == nullptr)
            continue;

        combo->setColour (juce::ComboBox::backgroundColourId, BackgroundMedium.withAlpha ((juce::uint8) 0xE6));
        combo->setColour (juce::ComboBox::textColourId, Primary);
        combo->setColour (juce::ComboBox::outlineColourId, Primary);
        combo->setColour (juce::ComboBox::arrowColourId, Primary);
        combo->setColour (juce::ComboBox::buttonColourId, BackgroundLight.withAlpha ((juce::uint8) 0xE6));
        combo->setColour (juce::ComboBox::focusedOutlineColourId, PrimaryLight);
        combo->addListener (this);
        addAndMakeVisible (combo);
    }

    // The note and layout take the new selectors into account at once.
    updatePipeWireNote();
    resized();
}

void DeviceSettingsTabContent::updatePipeWireNote()
{
    auto shown = false;

    // Only the two device selectors are checked, matched by their displayed text; the output pair
    // is ignored.
    for (auto* combo : { inputDeviceCombo, outputDeviceCombo })
        if (combo != nullptr && DeviceChannelRules::isPipeWireAlsaDevice (combo->getText()))
            shown = true;

    pipeWireNote.setVisible (shown);
}

void DeviceSettingsTabContent::resized()
{
    const auto W = juce::jmax (0, getWidth() - 32);
    const auto H = juce::jmax (0, getHeight() - 32);
    // Column widths are 35%, 35% and 30% of W; the first two lose 12 pixels as a gap. For W 600: A
    // 210 and C 180, with columns at x 16, 226 and 436.
    const auto A = W * 35 / 100;
    const auto C = W * 30 / 100;
    // t centres the 55-pixel block (20 for the label, 5 of gap, 30 for the combo) in H. For H 200:
    // t 72, so the label is at y 88 and the combo at 113.
    const auto t = (H - 55) / 2;
    const auto labelY = 16 + t;
    const auto comboY = 16 + t + 25;

    const auto placeColumn = [&] (juce::Label& label, juce::ComboBox* combo, int x, int width)
    {
        label.setBounds (x, labelY, width, 20);

        if (combo != nullptr)
            combo->setBounds (x, comboY, width, 30);
    };

    placeColumn (inputDeviceLabel, inputDeviceCombo, 16, A - 12);
    placeColumn (outputDeviceLabel, outputDeviceCombo, 16 + A, A - 12);
    placeColumn (outputPairLabel, outputPairCombo, 16 + 2 * A, C);
    // The note sits 4 pixels below the combos, outside the centred block.
    pipeWireNote.setBounds (16, comboY + 34, W, 20);
}

void DeviceSettingsTabContent::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::BackgroundDark.withAlpha ((juce::uint8) 0xF2));
}
