/*
 * Checks the application's look-and-feel in two ways. Each widget case builds a fresh widget,
 * attaches the look-and-feel, renders it over black and compares one sampled pixel with a palette
 * colour. The font tests call the look-and-feel's font getters directly and compare height and
 * boldness.
 */
#include "look/AudioCorvaneLookAndFeel.h"
#include "look/ColorScheme.h"
#include "support/CaseName.h"
#include "support/ComponentProbe.h"

#include <gtest/gtest.h>

namespace
{
/** A widget as the window shows it, painted with the application's look-and-feel
    over black, and the palette colour its middle shows. */
struct WidgetCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component>()> make;
    juce::Colour middle;

    friend void PrintTo (const WidgetCase& c, std::ostream* os) { *os << c.name; }
};

class PaintedWidgets : public ::testing::TestWithParam<WidgetCase>
{
};

// The sample at (20, 15) is on the vertical centre of the 120 by 30 widget, 20 pixels in from the
// left. A distance of up to 2 from the expected colour passes, and a failure prints the actual
// colour with its alpha.
TEST_P (PaintedWidgets, ShowThePalette)
{
    AudioCorvaneLookAndFeel lnf;
    auto widget = GetParam().make();
    widget->setLookAndFeel (&lnf);
    widget->setBounds (0, 0, 120, 30);

    const auto shot = ComponentProbe::snapshot (*widget, juce::Colours::black);
    EXPECT_LE (ComponentProbe::distance (shot.getPixelAt (20, 15), GetParam().middle), 2)
        << shot.getPixelAt (20, 15).toDisplayString (true);
    widget->setLookAndFeel (nullptr);
}

using namespace ColorScheme;

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    PaintedWidgets,
    ::testing::Values (WidgetCase { "TextButton", []
                                    { return std::make_unique<juce::TextButton> (""); },
                                    ButtonBackground },
                       WidgetCase { "TextButtonOn", []
                                    {
                                        auto b = std::make_unique<juce::TextButton> ("");
                                        // Switched on without notification, so only the painted
                                        // state changes.
                                        b->setToggleState (true, juce::dontSendNotification);
                                        return b;
                                    },
                                    Primary.withMultipliedSaturation (0.9f) }, // the framework's muting of an unfocused button
                       WidgetCase { "ComboBox", []
                                    { return std::make_unique<juce::ComboBox>(); },
                                    BackgroundMedium }),
    CaseName {});

TEST (LookAndFeelFonts, ButtonsAreBoldFourteenWhateverTheirHeight)
{
    AudioCorvaneLookAndFeel lnf;
    juce::TextButton button;

    // Heights from well below 14 to far above it all give the same 14-high bold font.
    for (const auto height : { 10, 24, 80 })
    {
        const auto font = lnf.getTextButtonFont (button, height);
        EXPECT_EQ (font.getHeight(), 14.0f);
        EXPECT_TRUE (font.isBold());
    }
}

TEST (LookAndFeelFonts, AlertsMenusAndCombosUseTheirStyles)
{
    AudioCorvaneLookAndFeel lnf;
    juce::ComboBox combo;

    EXPECT_EQ (lnf.getAlertWindowTitleFont().getHeight(), 20.0f);
    EXPECT_TRUE (lnf.getAlertWindowTitleFont().isBold());

    // The alert message, alert, popup menu and combo box fonts are all 14 high and plain, unlike
    // the 20-high bold alert title.
    for (const auto& font : { lnf.getAlertWindowMessageFont(), lnf.getAlertWindowFont(), lnf.getPopupMenuFont(), lnf.getComboBoxFont (combo) })
    {
        EXPECT_EQ (font.getHeight(), 14.0f);
        EXPECT_FALSE (font.isBold());
    }
}

TEST (LookAndFeelFonts, LabelsKeepTheirOwnFont)
{
    AudioCorvaneLookAndFeel lnf;
    juce::Label label;
    // A 31-high italic font matches no style the look-and-feel sets, so getting it back shows the
    // label's own font is returned unchanged.
    label.setFont (juce::Font (31.0f, juce::Font::italic));

    EXPECT_EQ (lnf.getLabelFont (label), label.getFont());
}
} // namespace
