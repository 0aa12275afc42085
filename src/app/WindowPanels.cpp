/*
 * Builds the window's left, right and bottom panels with their tabs, and moves their sizes and
 * visibility between the panel manager and AppConfig. build registers the panels, restore pushes
 * the saved values into the manager and the header, and capture reads them back into the config.
 */
#include "app/WindowPanels.h"

PanelContainer& WindowPanels::build (TabFrameworkManager& panels, TabRegistry& registry)
{
    // The left and right panels pass false as their last argument and the bottom one passes true.
    auto left = std::make_unique<PanelContainer> (PanelLocation::Left, registry, false);
    left->setTitle ("Tracks");
    left->addTab ("tracks", "Tracks");
    panels.registerPanel (PanelLocation::Left, std::move (left));

    auto right = std::make_unique<PanelContainer> (PanelLocation::Right, registry, false);
    right->setTitle ("Output");
    right->addTab ("outputControls", "Output");
    panels.registerPanel (PanelLocation::Right, std::move (right));

    auto bottom = std::make_unique<PanelContainer> (PanelLocation::Bottom, registry, true);
    bottom->addTab ("deviceSettings", "Audio I/O");
    bottom->addTab ("oscSettings", "OSC");
    bottom->addTab ("webRemote", "Web Remote");
    // The reference is taken before the move, because bottom is empty once ownership passes to
    // registerPanel.
    auto& bottomPanel = *bottom;
    panels.registerPanel (PanelLocation::Bottom, std::move (bottom));
    return bottomPanel;
}

void WindowPanels::restore (TabFrameworkManager& panels, HeaderComponent& header, const AppConfig& config)
{
    // Sizes are set before visibility.
    panels.setPanelSize (PanelLocation::Left, config.leftPanelSize);
    panels.setPanelSize (PanelLocation::Right, config.rightPanelSize);
    panels.setPanelSize (PanelLocation::Bottom, config.bottomPanelSize);

    panels.setPanelVisible (PanelLocation::Left, config.leftPanelVisible);
    panels.setPanelVisible (PanelLocation::Right, config.rightPanelVisible);
    panels.setPanelVisible (PanelLocation::Bottom, config.bottomPanelVisible);
    // The header toggles take the same config values directly, rather than reading them back from
    // the panels.
    header.setLeftPanelVisible (config.leftPanelVisible);
    header.setRightPanelVisible (config.rightPanelVisible);
    header.setBottomPanelVisible (config.bottomPanelVisible);
}

void WindowPanels::capture (const TabFrameworkManager& panels, AppConfig& config)
{
    // The exact mirror of restore, so a round trip keeps each panel's size and visibility.
    config.leftPanelVisible = panels.isPanelVisible (PanelLocation::Left);
    config.rightPanelVisible = panels.isPanelVisible (PanelLocation::Right);
    config.bottomPanelVisible = panels.isPanelVisible (PanelLocation::Bottom);
    config.leftPanelSize = panels.getPanelSize (PanelLocation::Left);
    config.rightPanelSize = panels.getPanelSize (PanelLocation::Right);
    config.bottomPanelSize = panels.getPanelSize (PanelLocation::Bottom);
}
