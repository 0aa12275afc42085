#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** While it exists, the default sans-serif typeface is DejaVu Sans, read from its
    files by name (fonts-dejavu-core), whatever fontconfig would choose: pictures
    compared pixel by pixel then do not depend on the fonts installed (installing
    fonts-liberation, for one, changes the default). Bold text takes DejaVu Sans
    Bold. [message thread]
*/
class PinnedFonts final
{
public:
    static constexpr const char* regularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* boldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    PinnedFonts();
    ~PinnedFonts();

    /** Whether both files were read; without them nothing is pinned. */
    bool isPinned() const noexcept;

private:
    struct LookAndFeel;
    static void forgetResolvedFonts();

    std::unique_ptr<LookAndFeel> lookAndFeel;
    juce::LookAndFeel* previous = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PinnedFonts)
};
