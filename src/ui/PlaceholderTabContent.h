#pragma once

#include "ui/TabContent.h"

/** A tab type reserved for later content: a tinted area with its name. */
class PlaceholderTabContent final : public TabContent
{
public:
    PlaceholderTabContent (const juce::String& nameToShow, juce::Colour tintToUse);

    void paint (juce::Graphics&) override;

private:
    juce::String name;
    juce::Colour tint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderTabContent)
};
