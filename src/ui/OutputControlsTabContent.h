#pragma once

#include "channels/IntegratedOutputMeter.h"
#include "ui/TabContent.h"

/** The Output tab: the output meter with its gain control. */
class OutputControlsTabContent final : public TabContent
{
public:
    OutputControlsTabContent();

    IntegratedOutputMeter& getMeter() noexcept { return meter; }

    void tabActivated() override { meter.setVisible (true); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    IntegratedOutputMeter meter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputControlsTabContent)
};
