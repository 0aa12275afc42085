/*
 * Builds the About overlay's four labels through ModalBase's addLabel and places them in fixed
 * rows inside the content area that the base class hands to resizeContent.
 */
#include "ui/AboutModal.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"
#include "platform/BundleInfo.h"

namespace
{
// Prefers the running application's version; when there is no application instance, it asks
// BundleInfo, passing it "0.0.0".
juce::String applicationVersion()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return app->getApplicationVersion();

    return BundleInfo::getShortVersion ("0.0.0");
}
} // namespace

AboutModal::AboutModal()
{
    using Style = Typography::Style;
    using Weight = Typography::Weight;

    addLabel (nameLabel, "Audio Corvane", Typography::getFont (Style::Display, Weight::Bold).withHeight (36.0f), ColorScheme::Primary);
    addLabel (versionLabel, "Version " + applicationVersion(), Typography::getFont (Style::Body, Weight::Regular), ColorScheme::TextSecondary);
    addLabel (taglineLabel,
              "Professional audio input monitoring\nwith real-time metering and routing",
              Typography::getFont (Style::Body, Weight::Regular),
              ColorScheme::TextPrimary);
    addLabel (closeHintLabel, "Click anywhere to close", Typography::getFont (Style::Caption, Weight::Regular), ColorScheme::TextSecondary);
}

void AboutModal::resizeContent (juce::Rectangle<int> content)
{
    // 40-pixel margins on the left, right and bottom; the width never goes below zero.
    const auto x = content.getX() + 40;
    const auto width = juce::jmax (0, content.getWidth() - 80);
    const auto bottom = content.getBottom() - 40;

    const auto place = [&] (juce::Label& label, int offset, int height)
    {
        const auto top = content.getY() + offset;
        // Each row sits at a fixed offset from the top, and its height is cut to the space above
        // the bottom margin, never below zero. For example, with a content area 320 tall at y 0
        // the bottom is 280, so the hint at 248 gets min(36, 32) = 32.
        label.setBounds (x, top, width, juce::jmax (0, juce::jmin (height, bottom - top)));
    };

    place (nameLabel, 40, 50);
    place (versionLabel, 100, 24);
    place (taglineLabel, 144, 48);
    place (closeHintLabel, 248, 36);
}
