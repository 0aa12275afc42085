/*
 * Checks that the look-and-feel gives the palette's ARGB values for a table of widget colour ids,
 * fixed sizes and weights for button, alert, menu and combo fonts, and a label's own font back
 * unchanged. The colour table runs as one parameterised suite with one case per widget colour.
 */
#include "ui/AudioCorvaneLookAndFeel.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct ColourCase
{
    const char* name;
    int id;
    juce::uint32 expected;

    // PrintTo makes gtest show the case's name rather than its raw bytes when a case fails.
    friend void PrintTo (const ColourCase& c, std::ostream* os) { *os << c.name; }
};

class LookAndFeelColours : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P (LookAndFeelColours, ComeFromThePalette)
{
    AudioCorvaneLookAndFeel lnf;
    // Compared as raw ARGB, so the alpha byte must match too: 0x331CCFCF and 0xFF1CCFCF are
    // different results.
    EXPECT_EQ (lnf.findColour (GetParam().id).getARGB(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    LookAndFeelColours,
    ::testing::Values (ColourCase { "ButtonColour", 0x1000100, 0xFF2A2A2C },
                       ColourCase { "ButtonOn", 0x1000101, 0xFF1CCFCF },
                       ColourCase { "ButtonTextOff", 0x1000102, 0xFFE3E3E3 },
                       ColourCase { "ComboBackground", 0x1000B00, 0xFF2A2A2C },
                       ColourCase { "ComboButton", 0x1000D00, 0xFF1C1C1E },
                       ColourCase { "ComboArrow", 0x1000E00, 0xFFB9B9B9 },
                       ColourCase { "ComboFocusedOutline", 0x1000F00, 0xFF1CCFCF },
                       ColourCase { "PopupHighlight", 0x1000900, 0x331CCFCF },
                       ColourCase { "SliderTrack", 0x1001310, 0x4C1CCFCF },
                       ColourCase { "SliderTextBoxOutline", 0x1001700, 0xFF333335 },
                       ColourCase { "AlertBackground", 0x1001800, 0xFF2A2A2C },
                       ColourCase { "AlertOutline", 0x1001820, 0xFF333335 }),
    CaseName {});

TEST (LookAndFeelFonts, ButtonsAreBoldFourteenWhateverTheirHeight)
{
    AudioCorvaneLookAndFeel lnf;
    juce::TextButton button;

    // Heights of 10, 24 and 80 must all give 14, so the font must not follow the button's height.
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

    // The message, alert, menu and combo fonts are checked alike as plain and 14 high; only the
    // title is bold and 20 high.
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
    label.setFont (juce::Font (31.0f, juce::Font::italic));

    // The italic 31-high font set on the label must come back equal, not replaced by one of the
    // look-and-feel's styles.
    EXPECT_EQ (lnf.getLabelFont (label), label.getFont());
}
} // namespace
