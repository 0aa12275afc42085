#include "channels/SegmentPictures.h"

void SegmentPictures::clear()
{
    pictures.clear();
    madeFor = {};
}

const juce::Image& SegmentPictures::get (juce::Rectangle<int> area, int litCount, const std::function<void (juce::Graphics&)>& paintArea)
{
    if (area != madeFor)
    {
        clear();
        madeFor = area;
    }

    if ((int) pictures.size() <= litCount)
        pictures.resize ((size_t) litCount + 1);

    auto& picture = pictures[(size_t) litCount];

    if (picture.isNull())
    {
        // Painted where the component paints it: the rasteriser's anti-aliasing
        // moves a little with the origin, and a picture must match its neighbours.
        // Opaque, as the window's own image is, so that showing it copies rows.
        juce::Image canvas (juce::Image::RGB, area.getRight(), area.getBottom(), false);
        {
            juce::Graphics g (canvas);
            g.reduceClipRegion (area);
            paintArea (g);
        }
        picture = canvas.getClippedImage (area).createCopy();
    }

    return picture;
}

bool SegmentPictures::fits (juce::Graphics& g)
{
    return juce::approximatelyEqual (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
}
