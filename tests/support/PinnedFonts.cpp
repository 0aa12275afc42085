/*
 * Pins the default sans-serif typeface to fixed font files while a PinnedFonts object exists. The
 * nested look-and-feel loads the regular and bold files once. The constructor makes it the default
 * look-and-feel and clears both font caches. The destructor restores the previous default and
 * clears the caches again.
 */
#include "support/PinnedFonts.h"

#include "look/Typography.h"

namespace
{
juce::Typeface::Ptr load (const char* path)
{
    juce::MemoryBlock data;

    // A missing or empty file gives null, which leaves isPinned false and fonts unchanged.
    if (! juce::File (path).loadFileAsData (data) || data.isEmpty())
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

struct PinnedFonts::LookAndFeel final : public juce::LookAndFeel_V4
{
    juce::Typeface::Ptr regular = load (regularFile);
    juce::Typeface::Ptr bold = load (boldFile);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        // Only the default sans-serif name is redirected, and only when both files loaded, so a
        // half-loaded pair never mixes pinned and system faces.
        if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName() && regular != nullptr && bold != nullptr)
            return font.isBold() ? bold : regular;

        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }
};

PinnedFonts::PinnedFonts()
    : lookAndFeel (std::make_unique<LookAndFeel>()), previous (&juce::LookAndFeel::getDefaultLookAndFeel())
{
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    // Clearing the caches makes fonts resolved earlier look up their typeface again through the
    // new default.
    forgetResolvedFonts();
}

PinnedFonts::~PinnedFonts()
{
    juce::LookAndFeel::setDefaultLookAndFeel (previous);
    forgetResolvedFonts();
}

bool PinnedFonts::isPinned() const noexcept
{
    return lookAndFeel->regular != nullptr && lookAndFeel->bold != nullptr;
}

void PinnedFonts::forgetResolvedFonts()
{
    // Fonts made before keep the typeface they found: both caches start again.
    juce::Typeface::clearTypefaceCache();
    Typography::Internal::getFontCache().clear();
}
