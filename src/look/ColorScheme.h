/*
 * Defines the palette as inline constants, one shared instance per entry across all translation
 * units; literals are ARGB with the alpha in the top byte. Derived entries are computed at static
 * initialisation from entries declared above them, which in this header run in declaration order,
 * so a new derived entry must sit below its source.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one dark palette. Painting names an entry of its role, never a literal.
    Derived entries follow their source entry; all are ready before any component
    exists, and entries come strictly after their sources.
*/
namespace ColorScheme
{
// Primary scale
inline const juce::Colour Primary { 0xFF1CCFCFu };
inline const juce::Colour Primary50 { 0xFFE6FAFAu };
inline const juce::Colour Primary100 { 0xFFB3F0F0u };
inline const juce::Colour Primary200 { 0xFF80E6E6u };
inline const juce::Colour Primary300 { 0xFF4DDBDBu };
// Primary400 and Primary500 repeat Primary's value, and PrimaryLight repeats Primary300's; they
// are separate literals, so editing one moves none of the others.
inline const juce::Colour Primary400 { 0xFF1CCFCFu };
inline const juce::Colour Primary500 { 0xFF1CCFCFu };
inline const juce::Colour Primary600 { 0xFF17A8A8u };
inline const juce::Colour Primary700 { 0xFF128080u };
inline const juce::Colour Primary800 { 0xFF0D5959u };
inline const juce::Colour Primary900 { 0xFF083333u };
inline const juce::Colour PrimaryLight { 0xFF4DDBDBu };

// Secondary, tertiary, accent
inline const juce::Colour Secondary { 0xFF8B5CF6u };
inline const juce::Colour SecondaryLight { 0xFFA78BFAu };
inline const juce::Colour SecondaryDark { 0xFF7C3AEDu };
inline const juce::Colour Tertiary { 0xFFFFC107u };
inline const juce::Colour TertiaryLight { 0xFFFFD54Fu };
inline const juce::Colour TertiaryDark { 0xFFFF9800u };
inline const juce::Colour Accent { 0xFFEF4444u };
inline const juce::Colour AccentLight { 0xFFF87171u };
inline const juce::Colour AccentDark { 0xFFDC2626u };

// Backgrounds
inline const juce::Colour BackgroundDarkest { 0xFF1C1C1Eu };
// BackgroundDarkest and BackgroundDark share one value.
inline const juce::Colour BackgroundDark { 0xFF1C1C1Eu };
inline const juce::Colour BackgroundMedium { 0xFF2A2A2Cu };
inline const juce::Colour BackgroundLight { 0xFF333335u };
inline const juce::Colour BackgroundElevated { 0xFF222224u };

// Text
inline const juce::Colour TextPrimary { 0xFFE3E3E3u };
inline const juce::Colour TextSecondary { 0xFFB9B9B9u };
inline const juce::Colour TextTertiary { 0xFF808080u };
inline const juce::Colour TextDisabled { 0xFF4A4A4Au };

// Borders
inline const juce::Colour BorderSubtle { 0xFF2A2A2Cu };
inline const juce::Colour BorderNormal { 0xFF333335u };
inline const juce::Colour BorderFocus = Primary;
inline const juce::Colour BorderHover = PrimaryLight;

// Meters
inline const juce::Colour MeterLow { 0xFF1CCFCFu };
inline const juce::Colour MeterMid { 0xFF8B5CF6u };
inline const juce::Colour MeterHigh { 0xFFEF4444u };
inline const juce::Colour MeterBackground { 0xFF1C1C1Eu };
inline const juce::Colour MeterBackgroundActive { 0xFF2A2A2Cu };
inline const juce::Colour MeterSegmentOff { 0xFF2A2A2Cu };

// Interaction
inline const juce::Colour HoverOverlay { 0x1AFFFFFFu };
inline const juce::Colour ActiveOverlay { 0x33FFFFFFu };
inline const juce::Colour SelectedOverlay { 0x331CCFCFu };
inline const juce::Colour FocusRing = Primary;
// 0x80 is 128 of 255, about half opacity.
inline const juce::Colour FocusGlow = Primary.withAlpha ((juce::uint8) 0x80);

// Status
inline const juce::Colour Success { 0xFF10B981u };
inline const juce::Colour Warning { 0xFFF59E0Bu };
// Error repeats Accent's value.
inline const juce::Colour Error { 0xFFEF4444u };

// Modal overlays
inline const juce::Colour ModalOverlay { 0xD9000000u };
inline const juce::Colour ModalBackground = BackgroundMedium;

// Lists and indicators
inline const juce::Colour ListRowSelected = Primary.withAlpha ((juce::uint8) 0x26);
inline const juce::Colour ListRowSelectedBorder = Primary;
inline const juce::Colour ListRowHover { 0x1AFFFFFFu };
inline const juce::Colour ActiveIndicatorOn { 0xFF00FF7Fu };
inline const juce::Colour ActiveIndicatorOff = Primary.withAlpha ((juce::uint8) 0x4C);

// Buttons
inline const juce::Colour ButtonBackground = BackgroundMedium;
inline const juce::Colour ButtonBackgroundActive = Primary.withAlpha ((juce::uint8) 0x33);
// Depends on ButtonBackground, itself a copy of BackgroundMedium, so it must stay below both.
inline const juce::Colour ButtonBackgroundDisabled = ButtonBackground.darker (0.2f);
} // namespace ColorScheme
