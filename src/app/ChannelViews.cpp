/*
 * Switches the centre of the window between the strip grid and the meter bridge, and forwards
 * selection, names and clip marks to both. Both views' callbacks are routed into one set of public
 * hooks. layOut() picks the view from the strip side that StripGridLayout computes, and show()
 * moves the channel names from one view to the other. bridgeShown decides which view getNumInputs,
 * readPositions and showChannels use, while links and bridgeForced feed the layout.
 */
#include "app/ChannelViews.h"

#include "app/MeterBridgeLayout.h"
#include "app/StripGridLayout.h"

#include <utility>

ChannelViews::ChannelViews (ChannelStripManager& stripsToUse, juce::Component& stripContainerToUse, MeterBridge& bridgeToUse, juce::Viewport& viewportToUse)
    : strips (stripsToUse), stripContainer (stripContainerToUse), bridge (bridgeToUse), viewport (viewportToUse)
{
    // The hooks are looked up on each call, so handlers assigned after construction still run. The
    // same lambdas serve both views.
    const auto clicked = [this] (int index)
    {
        if (onInputClicked)
            onInputClicked (index);
    };
    const auto clipClicked = [this] (int index)
    {
        if (onClipMarkClicked)
            onClipMarkClicked (index);
    };
    const auto menu = [this] (int index, juce::Component& target)
    {
        if (onMenuRequested)
            onMenuRequested (index, target);
    };
    const auto willChange = [this]
    {
        if (onMetersWillChange)
            onMetersWillChange();
    };
    const auto changed = [this]
    {
        if (onMetersChanged)
            onMetersChanged();
    };

    strips.onStripClicked = clicked;
    strips.onClipMarkClicked = clipClicked;
    strips.onMenuRequested = menu;
    strips.onStripsWillChange = willChange;
    strips.onStripsChanged = changed;
    bridge.onMeterClicked = clicked;
    bridge.onClipMarkClicked = clipClicked;
    bridge.onMenuRequested = menu;
    bridge.onMetersWillChange = willChange;
    bridge.onMetersChanged = changed;

    // The strips are the initial view. The false leaves ownership of the container with the
    // caller.
    viewport.setViewedComponent (&stripContainer, false);
}

//==============================================================================
void ChannelViews::showChannels (const juce::StringArray& names)
{
    if (bridgeShown)
        bridge.showChannels (names);
    else
        strips.showChannels (names);
}

void ChannelViews::showSelection (int index, int width)
{
    // Both views get the selection even when hidden, so the next view shown already has it.
    strips.showSelection (index, width);
    bridge.showSelection (index, width);
}

void ChannelViews::showName (int index, const juce::String& name)
{
    strips.showName (index, name);
    bridge.showName (index, name);
}

void ChannelViews::showClip (int index, bool clipped)
{
    strips.showClip (index, clipped);
    bridge.showClip (index, clipped);
}

int ChannelViews::getNumInputs() const noexcept
{
    return bridgeShown ? bridge.getNumMeters() : strips.getNumStrips();
}

void ChannelViews::addLevelTargets (LevelTargets& targets) const
{
    // The view not shown holds no meters.
    strips.addLevelTargets (targets);
    bridge.addLevelTargets (targets);
}

void ChannelViews::readPositions (std::vector<float>& positions) const
{
    // The vector is sized to the shown view's inputs, and entry i becomes meter i's display level
    // mapped onto the scale.
    positions.resize ((size_t) getNumInputs());

    for (int i = 0; i < (int) positions.size(); ++i)
    {
        // Bridge meters are cast to AudioMeterBase so both branches of the conditional give the
        // same pointer type.
        const auto* meter = bridgeShown ? static_cast<const AudioMeterBase*> (bridge.getMeter (i)) : strips.getStrip (i);
        positions[(size_t) i] = AudioMeterBase::levelToPosition (meter->getDisplayLevel());
    }
}

//==============================================================================
bool ChannelViews::choosesBridge (bool bridgeShownNow, int stripSide) noexcept
{
    // With the bridge shown, a side of 68 stays on the bridge because 68 < 72. With strips shown,
    // 68 stays on strips because 68 is not below 64. A side of 60 gives the bridge and 80 gives
    // the strips either way.
    return bridgeShownNow ? stripSide < stripsFrom : stripSide < bridgeBelow;
}

void ChannelViews::showLinks (std::uint64_t bits)
{
    // The view is laid out again only when the bits change, since the grid places linked pairs
    // side by side.
    if (std::exchange (links, bits) != bits)
        layOut (viewport.getBounds());
}

void ChannelViews::setBridgeForced (bool forced)
{
    bridgeForced = forced;
    // The current viewport bounds are reused, so the change takes effect without waiting for a
    // resize.
    layOut (viewport.getBounds());
}

void ChannelViews::show (bool showBridge)
{
    // The names live in the view shown; the outgoing view is emptied first, so its
    // level words are withdrawn before the new view's are handed over.
    const auto names = bridgeShown ? bridge.getNames() : strips.getStripNames();

    // An empty array destroys the outgoing view's meters before the new view creates its own.
    if (bridgeShown)
        bridge.showChannels ({});
    else
        strips.showChannels ({});

    bridgeShown = showBridge;
    // The false means the viewport does not take ownership of either view.
    viewport.setViewedComponent (bridgeShown ? static_cast<juce::Component*> (&bridge) : &stripContainer, false);
    // bridgeShown is already updated here, so the names go to the new view.
    showChannels (names);

    if (onViewSwitched)
        onViewSwitched();
}

void ChannelViews::layOut (juce::Rectangle<int> bounds)
{
    viewport.setBounds (bounds);
    const auto vw = bounds.getWidth();
    const auto vh = bounds.getHeight();
    // The count comes from the view shown before any switch below.
    const auto n = getNumInputs();

    // A window too small for any cell, or no inputs at all, decides nothing.
    if (bridgeForced)
    {
        // While forced, the only change is a switch to the bridge. Once the force is off, the
        // size-based choice below applies at the next layout.
        if (! bridgeShown)
            show (true);
    }
    else if (n > 0 && vw > 0 && vh > 0)
    {
        // The side is computed for strips even while the bridge is shown, since choosesBridge
        // compares strip sizes.
        if (const auto wanted = choosesBridge (bridgeShown, StripGridLayout::compute (n, vw, vh, links).side); wanted != bridgeShown)
            show (wanted);
    }

    juce::Array<juce::Component*> meters;

    if (bridgeShown)
    {
        for (int i = 0; i < bridge.getNumMeters(); ++i)
            meters.add (bridge.getMeter (i));

        // The bridge layout also takes the scroll bar thickness. Returning here keeps the strip
        // layout from running.
        MeterBridgeLayout::layOut (bridge, meters, vw, vh, viewport.getScrollBarThickness());
        return;
    }

    for (int i = 0; i < strips.getNumStrips(); ++i)
        meters.add (strips.getStrip (i));

    StripGridLayout::layOut (stripContainer, meters, vw, vh, links);
}
