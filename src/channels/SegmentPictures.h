#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Pictures of a meter's segment area, one for each number of lit segments, each
    made the first time that number is shown. A tick then copies the pixels it
    needs instead of rasterising two dozen rounded shapes with their glow. Only
    for painting at the display's own pixel size: any other scale draws directly.
    [message thread]
*/
class SegmentPictures final
{
public:
    /** Forgets every picture: the look or the size changed. */
    void clear();

    /** The picture of this area (in the component's space) with litCount segments
        lit, made by paintArea, which paints the component, when first asked. */
    const juce::Image& get (juce::Rectangle<int> area, int litCount, const std::function<void (juce::Graphics&)>& paintArea);

    /** Whether a graphics context paints pixel for pixel, so a picture fits it exactly. */
    static bool fits (juce::Graphics&);

private:
    juce::Rectangle<int> madeFor;
    std::vector<juce::Image> pictures;
};
