#pragma once

#include "channels/TrackNavigationComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The top bar: the logo, the channel navigation and the three panel toggles. */
class HeaderComponent final : public juce::Component
{
public:
    /** Loads the logo from the file, or shows the product name when it cannot. */
    explicit HeaderComponent (const juce::File& logoFile = getBundledLogo());

    std::function<void()> onPreviousChannel;
    std::function<void()> onNextChannel;
    std::function<void()> onLogoClicked;
    std::function<void()> onLeftPanelToggle;
    std::function<void()> onRightPanelToggle;
    std::function<void()> onBottomPanelToggle;

    void setLeftPanelVisible (bool visible);
    void setRightPanelVisible (bool visible);
    void setBottomPanelVisible (bool visible);

    /** A 24 x 16 panel icon ("left", "right" or "bottom"); the caller owns it. */
    static std::unique_ptr<juce::Drawable> createPanelIcon (const juce::String& name, bool active);
    static juce::File getBundledLogo();

    TrackNavigationComponent& getTrackNavigation() noexcept { return trackNavigation; }
    juce::Rectangle<int> getLogoArea() const noexcept { return logoArea; }
    const juce::Image& getLogoImage() const noexcept { return logoImage; }
    juce::DrawableButton& getLeftPanelButton() noexcept { return leftPanelButton; }
    juce::DrawableButton& getRightPanelButton() noexcept { return rightPanelButton; }
    juce::DrawableButton& getBottomPanelButton() noexcept { return bottomPanelButton; }

    /** Where the logo is drawn in the logo area: scaled to its height, squeezed when too wide. */
    static juce::Rectangle<int> getLogoDrawArea (juce::Rectangle<int> logoArea, int imageWidth, int imageHeight);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void setupPanelButton (juce::DrawableButton& button, const juce::String& tooltip, std::function<void()> onClick);
    void showPanelState (juce::DrawableButton& button, const juce::String& iconName, bool visible);

    juce::Rectangle<int> logoArea;
    juce::Image logoImage;
    TrackNavigationComponent trackNavigation;
    juce::DrawableButton leftPanelButton { "leftPanel", juce::DrawableButton::ImageFitted };
    juce::DrawableButton rightPanelButton { "rightPanel", juce::DrawableButton::ImageFitted };
    juce::DrawableButton bottomPanelButton { "bottomPanel", juce::DrawableButton::ImageFitted };
    bool leftPanelVisible = true;
    bool rightPanelVisible = true;
    bool bottomPanelVisible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderComponent)
};
