#pragma once

#include "audio/MonitorSection.h"
#include "channels/IntegratedOutputMeter.h"
#include "ui/TabContent.h"

#include <array>

/** The Output tab: the output meter with its gain control and the reference mark,
    the monitor section's buttons beside it (lit while on), and the speaker sets:
    Speakers B's pair, the A/B switch and each set's trim. */
class OutputControlsTabContent final : public TabContent
{
public:
    OutputControlsTabContent();

    IntegratedOutputMeter& getMeter() noexcept { return meter; }
    juce::TextButton& getDimButton() noexcept { return dimButton; }
    juce::TextButton& getMuteButton() noexcept { return muteButton; }

    /** Shows the switches' state without reporting it back. */
    void showDim (bool on) { dimButton.setToggleState (on, juce::dontSendNotification); }
    void showMute (bool on) { muteButton.setToggleState (on, juce::dontSendNotification); }

    void showSwitch (MonitorSection::Switch which, bool on);
    /** The pairs the device offers, as the output pair selector names them. */
    void setPairNames (const juce::StringArray& names);
    void showSpeakersBPair (int pair);
    void showTrim (bool speakersB, float dB);
    void showReference (float dB) { meter.setReferenceDb (dB); }

    juce::TextButton& getSwitchButton (MonitorSection::Switch which) noexcept { return switchButtons[(size_t) which]; }
    juce::TextButton& getRefButton() noexcept { return refButton; }
    juce::TextButton& getSetRefButton() noexcept { return setRefButton; }
    juce::ComboBox& getSpeakersBPairBox() noexcept { return pairBox; }
    /** The pair names as the device offers them now, asked for as the list opens. */
    std::function<juce::StringArray()> getPairNames;
    juce::Slider& getTrimSlider (bool speakersB) noexcept { return speakersB ? trimB : trimA; }

    /** A click asks for the switch to change; the owner of the state shows the result. */
    std::function<void()> onDimClicked;
    std::function<void()> onMuteClicked;
    std::function<void (MonitorSection::Switch)> onSwitchClicked;
    std::function<void (int pair)> onSpeakersBPairChosen;
    std::function<void (bool speakersB, float dB)> onTrimMoved;
    std::function<void()> onRecallReference;
    std::function<void()> onStoreReference;

    void tabActivated() override { meter.setVisible (true); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    IntegratedOutputMeter meter;
    juce::TextButton dimButton { "Dim" };
    juce::TextButton muteButton { "Mute" };
    std::array<juce::TextButton, 5> switchButtons;
    juce::TextButton refButton { "Ref" };
    juce::TextButton setRefButton { "Set Ref" };
    juce::Label pairLabel { {}, "Speakers B" };
    /** Fills itself from getPairNames as it opens: the device's pairs change under it. */
    struct PairBox final : juce::ComboBox
    {
        std::function<void()> onOpening;
        void showPopup() override
        {
            if (onOpening)
                onOpening();

            juce::ComboBox::showPopup();
        }
    };

    PairBox pairBox;
    juce::Slider trimA, trimB;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputControlsTabContent)
};
