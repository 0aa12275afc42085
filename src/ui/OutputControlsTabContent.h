#pragma once

#include "channels/IntegratedOutputMeter.h"
#include "ui/TabContent.h"

/** The Output tab: the output meter with its gain control, and the Dim and Mute
    buttons beside it, lit while on. */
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

    /** A click asks for the switch to change; the owner of the state shows the result. */
    std::function<void()> onDimClicked;
    std::function<void()> onMuteClicked;

    void tabActivated() override { meter.setVisible (true); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    IntegratedOutputMeter meter;
    juce::TextButton dimButton { "Dim" };
    juce::TextButton muteButton { "Mute" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputControlsTabContent)
};
