/*
 * Checks ColorScheme's palette entries against fixed ARGB values, one parameterised case per
 * entry, so a change to any of them fails under that entry's name. Each case holds the entry's
 * address, so the colour is read when the test runs rather than when the case table is built.
 */
#include "ui/ColorScheme.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct DerivedCase
{
    const char* name;
    const juce::Colour* entry;
    juce::uint32 expected;

    // PrintTo makes gtest name a failing case by its entry rather than its raw bytes.
    friend void PrintTo (const DerivedCase& c, std::ostream* os) { *os << c.name; }
};

class DerivedColours : public ::testing::TestWithParam<DerivedCase>
{
};

TEST_P (DerivedColours, FollowTheirSourceEntry)
{
    // On failure the actual value is printed in hex, to compare with the expected literal.
    EXPECT_EQ (GetParam().entry->getARGB(), GetParam().expected)
        << juce::String::toHexString ((int) GetParam().entry->getARGB());
}

using namespace ColorScheme;

// Alpha counts here: FocusGlow at 0x80 and ListRowSelected at 0x26 carry the same 1CCFCF colour as
// BorderFocus at lower opacity, and HoverOverlay and ModalOverlay differ from plain white and
// black only by theirs.
INSTANTIATE_TEST_SUITE_P (
    Palette,
    DerivedColours,
    ::testing::Values (DerivedCase { "BorderFocus", &BorderFocus, 0xFF1CCFCF },
                       DerivedCase { "BorderHover", &BorderHover, 0xFF4DDBDB },
                       DerivedCase { "FocusRing", &FocusRing, 0xFF1CCFCF },
                       DerivedCase { "FocusGlow", &FocusGlow, 0x801CCFCF },
                       DerivedCase { "ModalBackground", &ModalBackground, 0xFF2A2A2C },
                       DerivedCase { "ListRowSelected", &ListRowSelected, 0x261CCFCF },
                       DerivedCase { "ListRowSelectedBorder", &ListRowSelectedBorder, 0xFF1CCFCF },
                       DerivedCase { "ActiveIndicatorOff", &ActiveIndicatorOff, 0x4C1CCFCF },
                       DerivedCase { "ButtonBackground", &ButtonBackground, 0xFF2A2A2C },
                       DerivedCase { "ButtonBackgroundActive", &ButtonBackgroundActive, 0x331CCFCF },
                       DerivedCase { "ButtonBackgroundDisabled", &ButtonBackgroundDisabled, 0xFF232324 },
                       DerivedCase { "HoverOverlay", &HoverOverlay, 0x1AFFFFFF },
                       DerivedCase { "ModalOverlay", &ModalOverlay, 0xD9000000 }),
    CaseName {});
} // namespace
