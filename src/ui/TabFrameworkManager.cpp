/*
 * Owns the docked panels by location and keeps a size and a shown flag for each of the four slots.
 * calculateLayout cuts the available area: Top and Bottom take full-width strips, Left and Right
 * split what is left, and the rest becomes the centre area. Drags from a panel come back through
 * onSizeChanged, update the stored size and lay out again with onLayoutChanged; setPanelSize lays
 * out without notifying.
 */
#include "ui/TabFrameworkManager.h"

void TabFrameworkManager::registerPanel (PanelLocation location, std::unique_ptr<PanelContainer> panel)
{
    // A null panel is ignored and leaves any panel already registered there.
    if (panel == nullptr)
        return;

    panel->onSizeChanged = [this, location] (int newSize)
    {
        // A drag from the panel becomes the stored size, then the layout is redone and reported.
        panelSizes[slot (location)] = newSize;
        layOutAndNotify();
    };

    // Registering again at a location destroys the panel that was there.
    panels[location] = std::move (panel);
}

PanelContainer* TabFrameworkManager::getPanel (PanelLocation location) const
{
    const auto found = panels.find (location);
    return found != panels.end() ? found->second.get() : nullptr;
}

void TabFrameworkManager::setPanelVisible (PanelLocation location, bool visible)
{
    // The flag is kept even with no panel registered; layout needs both the flag and a panel.
    panelVisible[slot (location)] = visible;

    if (auto* panel = getPanel (location))
        panel->setVisible (visible);

    layOutAndNotify();
}

bool TabFrameworkManager::isPanelVisible (PanelLocation location) const noexcept
{
    return panelVisible[slot (location)];
}

void TabFrameworkManager::setPanelSize (PanelLocation location, int size)
{
    panelSizes[slot (location)] = size;

    // The panel's own size is kept in step, so its next drag starts from this value.
    if (auto* panel = getPanel (location))
        panel->setPanelSize (size);

    calculateLayout();
}

int TabFrameworkManager::getPanelSize (PanelLocation location) const noexcept
{
    return panelSizes[slot (location)];
}

void TabFrameworkManager::layOutAndNotify()
{
    calculateLayout();

    if (onLayoutChanged)
        onLayoutChanged();
}

void TabFrameworkManager::calculateLayout()
{
    auto x = availableArea.getX();
    auto y = availableArea.getY();
    auto w = availableArea.getWidth();
    auto h = availableArea.getHeight();

    // Top and Bottom run first, so they span the full width, and the side panels fit between them.
    for (const auto location : { PanelLocation::Top, PanelLocation::Bottom, PanelLocation::Left, PanelLocation::Right })
    {
        auto* panel = getPanel (location);

        if (! isPanelVisible (location) || panel == nullptr)
            continue;

        const auto divides = location == PanelLocation::Top || location == PanelLocation::Bottom;
        const auto extent = divides ? h : w;
        const auto wanted = panelSizes[slot (location)];
        // Sizes under 100 become 100; others are capped at 80% of what is left, and then at all of
        // it. Example: height 600, wanted 700 gives 480; wanted 50 with only 80 left gives 80.
        auto size = wanted < 100 ? 100 : juce::jmin (wanted, (int) (0.8f * (float) extent));
        size = juce::jmin (size, extent);

        switch (location)
        {
            case PanelLocation::Top:
                panel->setBounds (x, y, w, size);
                y += size;
                h -= size;
                break;

            case PanelLocation::Bottom:
                h -= size;
                panel->setBounds (x, y + h, w, size);
                break;

            case PanelLocation::Left:
                panel->setBounds (x, y, size, h);
                x += size;
                w -= size;
                break;

            case PanelLocation::Right:
                w -= size;
                panel->setBounds (x + w, y, size, h);
                break;
        }
    }

    // The centre is what remains after every visible panel.
    centreArea = { x, y, w, h };
}
