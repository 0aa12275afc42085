#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

/** The text styles and weights, and the process-wide cache of fonts made from them.
    [message thread only: the cache has no lock]
*/
class Typography final
{
public:
    enum class Style
    {
        Display = 0,
        Heading = 1,
        Title = 2,
        Body = 3,
        Caption = 4
    };

    enum class Weight
    {
        Regular = 400,
        SemiBold = 600,
        Bold = 700
    };

    static float getHeight (Style style) noexcept;

    /** The cached font of the style's height and the weight. */
    static juce::Font getFont (Style style, Weight weight);

    struct Internal
    {
        struct FontKey
        {
            Style style;
            Weight weight;
            float height;

            bool operator<(const FontKey& other) const noexcept;
        };

        using FontCache = std::map<FontKey, juce::Font>;

        /** Made on first use and never destroyed: fonts are asked for until the very end. */
        static FontCache& getFontCache();

        static juce::Font getCachedFont (Style style, Weight weight, float height);
    };

private:
    Typography() = delete;
};
