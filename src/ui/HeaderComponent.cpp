/*
 * Draws the top bar: a logo image loaded once from a file (the application name in text when none
 * loads), channel navigation, and three toggle buttons for the left, right and bottom panels.
 * Every control forwards to an optional callback. The set...PanelVisible methods store a flag and
 * redraw the matching button's toggle state and icon, which createPanelIcon builds from paths on a
 * 24 by 16 grid. resized computes logoArea, which paint uses to draw the logo and mouseDown uses
 * to detect logo clicks.
 */
#include "ui/HeaderComponent.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"
#include "platform/BundleInfo.h"

HeaderComponent::HeaderComponent (const juce::File& logoFile)
{
    // A missing or unreadable file leaves logoImage invalid, and paint then draws the name as
    // text.
    if (logoFile.existsAsFile())
        logoImage = juce::ImageFileFormat::loadFrom (logoFile);

    addAndMakeVisible (trackNavigation);
    trackNavigation.onPrevious = [this]
    {
        if (onPreviousChannel)
            onPreviousChannel();
    };
    trackNavigation.onNext = [this]
    {
        if (onNextChannel)
            onNextChannel();
    };

    setupPanelButton (leftPanelButton, "Toggle Left Panel", [this]
                      {
                          if (onLeftPanelToggle)
                              onLeftPanelToggle(); });
    setupPanelButton (rightPanelButton, "Toggle Right Panel", [this]
                      {
                          if (onRightPanelToggle)
                              onRightPanelToggle(); });
    setupPanelButton (bottomPanelButton, "Toggle Bottom Panel", [this]
                      {
                          if (onBottomPanelToggle)
                              onBottomPanelToggle(); });

    // Starting looks: left shown, right and bottom hidden. These calls set only the buttons, not
    // the stored visibility flags.
    showPanelState (leftPanelButton, "left", true);
    showPanelState (rightPanelButton, "right", false);
    showPanelState (bottomPanelButton, "bottom", false);
}

juce::File HeaderComponent::getBundledLogo()
{
    return BundleInfo::getResourcesFolder().getChildFile ("logo.png");
}

void HeaderComponent::setupPanelButton (juce::DrawableButton& button, const juce::String& tooltip, std::function<void()> onClick)
{
    addAndMakeVisible (button);
    // A click flips the toggle state itself before onClick runs.
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    button.onClick = std::move (onClick);
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // No edge indent, so the icon can fill the button.
    button.setEdgeIndent (0);
}

void HeaderComponent::showPanelState (juce::DrawableButton& button, const juce::String& iconName, bool visible)
{
    // Without a notification, showing a state never runs the button's onClick.
    button.setToggleState (visible, juce::dontSendNotification);
    const auto icon = createPanelIcon (iconName, visible);
    button.setImages (icon.get());
}

void HeaderComponent::setLeftPanelVisible (bool visible)
{
    leftPanelVisible = visible;
    showPanelState (leftPanelButton, "left", visible);
}

void HeaderComponent::setRightPanelVisible (bool visible)
{
    rightPanelVisible = visible;
    showPanelState (rightPanelButton, "right", visible);
}

void HeaderComponent::setBottomPanelVisible (bool visible)
{
    bottomPanelVisible = visible;
    showPanelState (bottomPanelButton, "bottom", visible);
}

std::unique_ptr<juce::Drawable> HeaderComponent::createPanelIcon (const juce::String& name, bool active)
{
    using namespace ColorScheme;

    // Active icons use the primary colour; inactive ones use the secondary text colour.
    const auto colour = active ? Primary : TextSecondary;
    auto icon = std::make_unique<juce::DrawableComposite>();

    const auto add = [&icon] (juce::Path path, juce::Colour fill, juce::Colour stroke, float thickness)
    {
        auto part = std::make_unique<juce::DrawablePath>();
        part->setPath (path);
        part->setFill (fill);
        part->setStrokeFill (stroke);
        part->setStrokeThickness (thickness);
        icon->addAndMakeVisible (part.release());
    };

    // A name other than left, right or bottom gets only the outline.
    const auto known = name == "left" || name == "right" || name == "bottom";

    if (active && known)
    {
        juce::Path shade;

        // A translucent fill marks the active panel's side. It is rounded only on the outline's
        // matching corners: the left 7 units, the right 7 units from x 16, or the lower 7 units
        // from y 8.
        if (name == "left")
            shade.addRoundedRectangle (1.0f, 1.0f, 7.0f, 14.0f, 2.0f, 2.0f, true, false, true, false);
        else if (name == "right")
            shade.addRoundedRectangle (16.0f, 1.0f, 7.0f, 14.0f, 2.0f, 2.0f, false, true, false, true);
        else
            shade.addRoundedRectangle (1.0f, 8.0f, 22.0f, 7.0f, 2.0f, 2.0f, false, false, true, true);

        // A transparent stroke of zero thickness leaves only the fill.
        add (shade, Primary.withAlpha ((juce::uint8) 0x33), juce::Colours::transparentBlack, 0.0f);
    }

    juce::Path outline;
    outline.addRoundedRectangle (1.0f, 1.0f, 22.0f, 14.0f, 2.0f);
    add (outline, juce::Colours::transparentBlack, colour, 1.5f);

    if (known)
    {
        juce::Path divider;

        // The divider lies on the shaded area's inner edge: x 8, x 16 or y 8.
        if (name == "left")
            divider.addLineSegment ({ 8.0f, 1.0f, 8.0f, 15.0f }, 0.0f);
        else if (name == "right")
            divider.addLineSegment ({ 16.0f, 1.0f, 16.0f, 15.0f }, 0.0f);
        else
            divider.addLineSegment ({ 1.0f, 8.0f, 23.0f, 8.0f }, 0.0f);

        add (divider, juce::Colours::transparentBlack, colour, 1.5f);
    }

    // The icon's grid, so that fitting keeps the 24 x 16 proportions.
    icon->setContentArea ({ 0.0f, 0.0f, 24.0f, 16.0f });
    icon->setBoundingBox (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 16.0f)));
    return icon;
}

//==============================================================================
void HeaderComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // 16-pixel side margins, and 1 pixel at the top and bottom for the lines that paint draws.
    const auto W = juce::jmax (0, w - 32);
    const auto H = juce::jmax (0, h - 2);

    logoArea = { 16, 1, W / 3, H };

    // R is the two thirds to the right of the logo. B is the button strip: at most 124 pixels,
    // three 40-pixel buttons plus two 2-pixel gaps.
    const auto R = W - W / 3;
    const auto B = juce::jmin (124, R);
    auto left = B;
    auto x = 16 + W / 3 + R; // right end of the button area

    // Buttons are placed leftwards from x, each taking at most 40 pixels of the remaining budget,
    // so they shrink when R is small. For W 600, x starts at 616: the right button covers 576 to
    // 616, the bottom button 534 to 574, and the left button 492 to 532.
    const auto place = [&] (juce::Component& button)
    {
        const auto width = juce::jmin (40, left);
        left -= width;
        x -= width;
        button.setBounds (x, 1, width, H);
    };
    const auto gap = [&]
    {
        const auto g = juce::jmin (2, left);
        left -= g;
        x -= g;
    };

    place (rightPanelButton);
    gap();
    place (bottomPanelButton);
    gap();
    place (leftPanelButton);

    // Navigation is 240 by 32, centred in R minus the button strip. For W 600 it starts at 16 +
    // 200 + (400 - 124 - 240) / 2 = 234.
    trackNavigation.setBounds (16 + W / 3 + (R - B - 240) / 2, (H - 32) / 2 + 1, 240, 32);
}

juce::Rectangle<int> HeaderComponent::getLogoDrawArea (juce::Rectangle<int> area, int imageWidth, int imageHeight)
{
    // The image is scaled to the area's height with its proportions kept, and the width is cut to
    // the area's. Example: height 48 and a 200 by 100 image give a scale of 0.48 and a width of
    // 96.
    const auto scale = (float) area.getHeight() / (float) imageHeight;
    const auto width = juce::jmin ((int) (scale * (float) imageWidth), area.getWidth());
    return { area.getX(), area.getY(), width, area.getHeight() };
}

void HeaderComponent::paint (juce::Graphics& g)
{
    using namespace ColorScheme;

    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (Primary);
    g.fillRect (0, 0, w, juce::jmin (1, h));
    g.setColour (BackgroundDark.withAlpha ((juce::uint8) 0xF2));
    // The body fills the space between the two 1-pixel lines.
    g.fillRect (0, 1, w, h - 2);

    if (logoImage.isValid())
    {
        const auto r = (float) logoArea.getRight();
        // The glow runs from 0.8 to 1.5 times logoArea's right edge and fades to transparent; only
        // that band is filled. For a right edge of 216 the band covers x 172 to 324.
        juce::ColourGradient glow (Primary, 0.8f * r, 0.0f, juce::Colours::transparentBlack, 1.5f * r, 0.0f, false);
        glow.addColour (0.3, Primary.withAlpha ((juce::uint8) 0xB2));
        glow.addColour (0.6, Primary.withAlpha ((juce::uint8) 0x4C));
        g.setGradientFill (glow);
        const auto from = (int) (0.8f * r);
        g.fillRect (from, 1, (int) (1.5f * r) - from, h - 2);

        const auto target = getLogoDrawArea (logoArea, logoImage.getWidth(), logoImage.getHeight());

        // Drawing is skipped when the logo lies outside the area being repainted.
        if (g.clipRegionIntersects (target))
            g.drawImage (logoImage, target.toFloat());
    }
    else
    {
        g.setColour (TextPrimary);
        g.setFont (Typography::getFont (Typography::Style::Title, Typography::Weight::Bold));
        g.drawText ("Audio Corvane", logoArea, juce::Justification::centredLeft, false);
    }

    g.setColour (Primary);
    g.fillRect (0, h - 1, w, 1);
}

void HeaderComponent::mouseDown (const juce::MouseEvent& e)
{
    // Clicks outside logoArea, or with no callback set, are ignored.
    if (logoArea.contains (e.getPosition()) && onLogoClicked)
        onLogoClicked();
}
