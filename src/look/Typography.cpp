/*
 * Builds each font once per style, weight and height and keeps it in a map; getFont supplies the
 * style's fixed height, for example 20 for Title.
 */
#include "look/Typography.h"

#include <map>
#include <tuple>

float Typography::getHeight (Style style) noexcept
{
    switch (style)
    {
        case Style::Display: return 40.0f;
        case Style::Heading: return 28.0f; // no text uses it
        case Style::Title: return 20.0f;
        case Style::Body: return 14.0f;
        case Style::Caption: return 12.0f;
    }

    // Fallback for a value outside the enumerators: Body's 14.
    return 14.0f;
}

juce::Font Typography::getFont (Style style, Weight weight)
{
    return Internal::getCachedFont (style, weight, getHeight (style));
}

bool Typography::Internal::FontKey::operator<(const FontKey& other) const noexcept
{
    // Orders by style, then weight, then the exact float height, so heights differing by any
    // amount get separate entries.
    return std::make_tuple ((int) style, (int) weight, height)
           < std::make_tuple ((int) other.style, (int) other.weight, other.height);
}

Typography::Internal::FontCache& Typography::Internal::getFontCache()
{
    static auto* cache = new FontCache();
    return *cache;
}

juce::Font Typography::Internal::getCachedFont (Style style, Weight weight, float height)
{
    auto& cache = getFontCache();
    const FontKey key { style, weight, height };

    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    // Only the weight and height shape the font; SemiBold and Bold draw alike.
    const auto styleFlags = (int) weight >= 600 ? juce::Font::bold : juce::Font::plain;
    const juce::Font font (juce::Font::getDefaultSansSerifFontName(), height, styleFlags);

    // emplace yields the new entry; the caller gets a copy of the cached font.
    return cache.emplace (key, font).first->second;
}
