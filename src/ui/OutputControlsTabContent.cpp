/*
 * Builds the monitor output tab: a meter, dim and mute, the switch buttons, reference recall and
 * store, a chooser for the speakers-B pair and two trim sliders. Each control only forwards its
 * click or value through an on-callback. State comes back in through showSwitch, showSpeakersBPair
 * and showTrim, which set it without notification, so nothing echoes. Pair ids are offset by two:
 * id 1 is None, and id n + 2 is pair index n.
 */
#include "ui/OutputControlsTabContent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

namespace
{
// This order sets the order in which the constructor labels, styles and wires the switch buttons.
constexpr MonitorSection::Switch switches[] { MonitorSection::Switch::mono, MonitorSection::Switch::swap, MonitorSection::Switch::polarityLeft, MonitorSection::Switch::polarityRight, MonitorSection::Switch::speakersB };

// Returns UTF-8 bytes that the caller converts with String::fromUTF8; speakersB falls through to
// the final return.
const char* labelOf (MonitorSection::Switch which)
{
    switch (which)
    {
        case MonitorSection::Switch::mono:
            return "Mono";
        case MonitorSection::Switch::swap:
            return "Swap";
        case MonitorSection::Switch::polarityLeft:
            return "\xc3\x98 L";
        case MonitorSection::Switch::polarityRight:
            return "\xc3\x98 R";
        case MonitorSection::Switch::speakersB:
            break;
    }

    return "A/B";
}
} // namespace

OutputControlsTabContent::OutputControlsTabContent()
{
    using namespace ColorScheme;

    addAndMakeVisible (meter);

    // A shared look for every button: a plain background when off, and the given colour with dark
    // text when on.
    const auto style = [this] (juce::TextButton& button, juce::Colour on)
    {
        addAndMakeVisible (button);
        button.setColour (juce::TextButton::buttonColourId, ButtonBackground);
        button.setColour (juce::TextButton::textColourOffId, TextPrimary);
        button.setColour (juce::TextButton::textColourOnId, BackgroundDarkest);
        button.setColour (juce::TextButton::buttonOnColourId, on);
    };

    style (dimButton, Warning);
    style (muteButton, Error);
    dimButton.onClick = [this]
    {
        if (onDimClicked)
            onDimClicked();
    };
    muteButton.onClick = [this]
    {
        if (onMuteClicked)
            onMuteClicked();
    };

    for (const auto which : switches)
    {
        auto& button = getSwitchButton (which);
        button.setButtonText (juce::String::fromUTF8 (labelOf (which)));
        // Speakers B lights in the primary colour and every other switch in the warning colour.
        style (button, which == MonitorSection::Switch::speakersB ? Primary : Warning);
        // which is captured by value, so each button reports its own switch.
        button.onClick = [this, which]
        {
            if (onSwitchClicked)
                onSwitchClicked (which);
        };
    }

    style (refButton, Primary);
    style (setRefButton, Primary);
    refButton.onClick = [this]
    {
        if (onRecallReference)
            onRecallReference();
    };
    setRefButton.onClick = [this]
    {
        if (onStoreReference)
            onStoreReference();
    };

    addAndMakeVisible (pairLabel);
    pairLabel.setColour (juce::Label::textColourId, TextPrimary);
    pairLabel.setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
    addAndMakeVisible (pairBox);
    setPairNames ({});
    // The list is filled again from getPairNames each time the box opens, so the device's current
    // pairs show.
    pairBox.onOpening = [this]
    {
        if (getPairNames)
            setPairNames (getPairNames());
    };
    pairBox.onChange = [this]
    {
        // None (id 1) reports -1, and no selection (id 0) reports nothing; for example, id 4
        // reports pair index 2.
        if (onSpeakersBPairChosen && pairBox.getSelectedId() > 0)
            onSpeakersBPairChosen (pairBox.getSelectedId() - 2);
    };

    for (const auto isB : { false, true })
    {
        auto& slider = getTrimSlider (isB);
        addAndMakeVisible (slider);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        // Both sliders share the monitor section's trim range in 0.5 dB steps, and a double-click
        // returns them to 0 dB.
        slider.setRange (MonitorSection::minTrimDb, MonitorSection::maxTrimDb, 0.5);
        slider.setValue (0.0, juce::dontSendNotification);
        slider.setDoubleClickReturnValue (true, 0.0);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 18);
        slider.setTextValueSuffix (" dB");
        slider.setTooltip (isB ? "Trim of speakers B" : "Trim of speakers A");
        slider.setColour (juce::Slider::trackColourId, Primary);
        slider.setColour (juce::Slider::textBoxTextColourId, TextPrimary);
        slider.onValueChange = [this, isB]
        {
            if (onTrimMoved)
                onTrimMoved (isB, (float) getTrimSlider (isB).getValue());
        };
    }
}

void OutputControlsTabContent::showSwitch (MonitorSection::Switch which, bool on)
{
    getSwitchButton (which).setToggleState (on, juce::dontSendNotification);

    // The A/B button's text shows which set is active instead of a fixed name.
    if (which == MonitorSection::Switch::speakersB)
        getSwitchButton (which).setButtonText (on ? "B" : "A");
}

void OutputControlsTabContent::setPairNames (const juce::StringArray& names)
{
    // The selection survives the rebuild: if its pair is missing from the new names it is added
    // back by number, so id 5 returns as "Pair 4".
    const auto shown = pairBox.getSelectedId();
    pairBox.clear (juce::dontSendNotification);
    pairBox.addItem ("None", 1);

    for (int i = 0; i < names.size(); ++i)
        pairBox.addItem (names[i], i + 2);

    if (shown > 1 && pairBox.indexOfItemId (shown) < 0)
        pairBox.addItem ("Pair " + juce::String (shown - 1), shown);

    // When nothing was selected before (id 0), None is selected.
    pairBox.setSelectedId (shown > 0 ? shown : 1, juce::dontSendNotification);
}

void OutputControlsTabContent::showSpeakersBPair (int pair)
{
    // A pair the device lacks is kept, and shown by its number.
    if (pair >= 0 && pairBox.indexOfItemId (pair + 2) < 0)
        pairBox.addItem ("Pair " + juce::String (pair + 1), pair + 2);

    // Pair -1 maps to id 1, None; the A/B button is enabled only for a pair index of 0 or above.
    pairBox.setSelectedId (pair + 2, juce::dontSendNotification);
    getSwitchButton (MonitorSection::Switch::speakersB).setEnabled (pair >= 0);
}

void OutputControlsTabContent::showTrim (bool speakersB, float dB)
{
    getTrimSlider (speakersB).setValue (dB, juce::dontSendNotification);
}

void OutputControlsTabContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The header strip is 36 high, or the full height when the tab is shorter. The meter sits
    // below it, up to 136 wide, and leaves 120 pixels for the controls: width 200 gives a meter 80
    // wide.
    const auto s = juce::jmin (h, 36);
    const auto meterWidth = juce::jlimit (0, 136, w - 120);
    meter.setBounds (8, s + 8, meterWidth, juce::jmax (0, h - s - 16));

    // Two columns right of the meter: the switches in pairs, then the speaker sets.
    const auto x = meter.getRight() + 6;
    const auto column = juce::jmax (0, w - x - 6);
    // Each row splits the column with a 4-pixel gap, so a 150-pixel column gives two halves of 73.
    const auto half = juce::jmax (0, (column - 4) / 2);
    auto y = s + 8;

    const auto row = [&] (juce::Component& left, juce::Component& right)
    {
        left.setBounds (x, y, half, 26);
        right.setBounds (x + half + 4, y, half, 26);
        y += 30;
    };

    row (dimButton, muteButton);
    row (getSwitchButton (MonitorSection::Switch::mono), getSwitchButton (MonitorSection::Switch::swap));
    row (getSwitchButton (MonitorSection::Switch::polarityLeft), getSwitchButton (MonitorSection::Switch::polarityRight));
    row (refButton, setRefButton);

    // After the four button rows come the pair label, the chooser, the A/B button and the two
    // trims.
    y += 6;
    pairLabel.setBounds (x, y, column, 18);
    y += 20;
    pairBox.setBounds (x, y, column, 24);
    y += 30;
    getSwitchButton (MonitorSection::Switch::speakersB).setBounds (x, y, column, 26);
    y += 32;
    // Each slider sits 14 pixels lower, leaving room for the caption that paint draws above it.
    trimA.setBounds (x, y + 14, column, 22);
    trimB.setBounds (x, y + 52, column, 22);
}

void OutputControlsTabContent::paint (juce::Graphics& g)
{
    using namespace ColorScheme;

    const auto w = getWidth();
    // Uses the same strip height as resized, so the header fill and its one-pixel line match the
    // layout.
    const auto s = juce::jmin (getHeight(), 36);

    g.fillAll (BackgroundDark.withAlpha ((juce::uint8) 0x99));
    g.setColour (BackgroundMedium.withAlpha ((juce::uint8) 0xCC));
    g.fillRect (0, 0, w, s);

    g.setColour (TextPrimary);
    g.setFont (Typography::getFont (Typography::Style::Body, Typography::Weight::Regular));
    g.drawText ("Output", juce::Rectangle<int> (16, 0, juce::jmax (0, w - 32), s), juce::Justification::centredLeft, false);

    g.setColour (Primary);
    g.fillRect (0, s - 1, w, 1);

    // Which trim is which, left of the sliders' text boxes.
    g.setFont (Typography::getFont (Typography::Style::Caption, Typography::Weight::Regular));
    g.setColour (TextSecondary);

    for (const auto isB : { false, true })
    {
        const auto& slider = isB ? trimB : trimA;
        // The captions follow the sliders' bounds, 13 pixels high just above each one, so they
        // move with the layout.
        g.drawText (isB ? "Trim B" : "Trim A", slider.getBounds().translated (0, -14).withHeight (13), juce::Justification::centredLeft, false);
    }
}
