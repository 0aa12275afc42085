/*
 * Pins the typography table: each style's height, which weights render bold, and the font cache.
 * The cache hands out one shared font per key and orders its keys by style, then weight, then
 * height.
 */
#include "look/Typography.h"

#include <gtest/gtest.h>

namespace
{
using Style = Typography::Style;
using Weight = Typography::Weight;

TEST (Typography, StylesHaveTheirHeights)
{
    EXPECT_EQ (Typography::getFont (Style::Display, Weight::Bold).getHeight(), 40.0f);
    EXPECT_EQ (Typography::getFont (Style::Title, Weight::SemiBold).getHeight(), 20.0f);
    EXPECT_EQ (Typography::getFont (Style::Body, Weight::Regular).getHeight(), 14.0f);
    EXPECT_EQ (Typography::getFont (Style::Caption, Weight::Regular).getHeight(), 12.0f);
}

TEST (Typography, SemiBoldAndBoldAreBoldRegularIsPlain)
{
    EXPECT_TRUE (Typography::getFont (Style::Title, Weight::SemiBold).isBold());
    EXPECT_TRUE (Typography::getFont (Style::Body, Weight::Bold).isBold());
    EXPECT_FALSE (Typography::getFont (Style::Body, Weight::Regular).isBold());
    EXPECT_EQ (Typography::getFont (Style::Body, Weight::Regular).getTypefaceName(),
               juce::Font::getDefaultSansSerifFontName());
}

TEST (Typography, TheCacheSharesOneFontPerKeyAndOnlyGrows)
{
    // The cache is shared by the whole process, so growth is measured from its size on entry
    // rather than from zero.
    auto& cache = Typography::Internal::getFontCache();
    const auto before = cache.size();

    const auto a = Typography::Internal::getCachedFont (Style::Body, Weight::Regular, 14.0f);
    const auto b = Typography::Internal::getCachedFont (Style::Body, Weight::Regular, 14.0f);
    // Two calls with one key add a single entry, and both fonts point at the same typeface.
    EXPECT_EQ (cache.size(), before + 1);
    EXPECT_EQ (a.getTypefacePtr().get(), b.getTypefacePtr().get());

    Typography::Internal::getCachedFont (Style::Body, Weight::Regular, 15.0f);
    Typography::Internal::getCachedFont (Style::Caption, Weight::Regular, 14.0f); // the style is part of the key
    Typography::Internal::getCachedFont (Style::Body, Weight::SemiBold, 14.0f);
    // Changing only the height, only the style or only the weight makes a new key each time: one
    // entry plus three gives four.
    EXPECT_EQ (cache.size(), before + 4);
}

TEST (Typography, KeysOrderByStyleThenWeightThenHeight)
{
    using Key = Typography::Internal::FontKey;

    // Style decides first: Display sorts before Title despite its larger height and heavier
    // weight.
    EXPECT_LT ((Key { Style::Display, Weight::Bold, 99.0f }), (Key { Style::Title, Weight::Regular, 1.0f }));
    EXPECT_LT ((Key { Style::Body, Weight::Regular, 99.0f }), (Key { Style::Body, Weight::SemiBold, 1.0f }));
    EXPECT_LT ((Key { Style::Body, Weight::Bold, 12.0f }), (Key { Style::Body, Weight::Bold, 14.0f }));
    // A key is not less than an equal key, as a strict ordering requires.
    EXPECT_FALSE ((Key { Style::Body, Weight::Bold, 14.0f }) < (Key { Style::Body, Weight::Bold, 14.0f }));
}
} // namespace
