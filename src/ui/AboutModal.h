/*
 * Declares the About overlay: a ModalBase with a fixed 400 by 320 content area and no painting of
 * its own. Getters expose the four labels that the constructor fills.
 */
#pragma once

#include "ui/ModalBase.h"

/** The About overlay: name, version and tagline; any click closes it. */
class AboutModal final : public ModalBase
{
public:
    AboutModal();

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    juce::Label& getTaglineLabel() noexcept { return taglineLabel; }
    juce::Label& getCloseHintLabel() noexcept { return closeHintLabel; }

protected:
    int getContentWidth() const override { return 400; }
    int getContentHeight() const override { return 320; }
    /* Nothing is drawn here; the labels paint themselves. */
    void paintContent (juce::Graphics&, juce::Rectangle<int>) override {}
    void resizeContent (juce::Rectangle<int> content) override;

private:
    juce::Label nameLabel, versionLabel, taglineLabel, closeHintLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutModal)
};
