#pragma once

#include "config/AppConfig.h"
#include "ui/HeaderComponent.h"
#include "ui/TabFrameworkManager.h"
#include "ui/TabRegistry.h"

/** The window's three panels and their tabs, and their sizes and visibility as the
    session keeps them. [message thread]
*/
class WindowPanels final
{
public:
    /** Left "Tracks", right "Output", bottom "Audio I/O" and "OSC"; returns the bottom panel. */
    static PanelContainer& build (TabFrameworkManager& panels, TabRegistry& registry);

    /** Sizes and visibility from the session, the header's toggles following. */
    static void restore (TabFrameworkManager& panels, HeaderComponent& header, const AppConfig& config);
    static void capture (const TabFrameworkManager& panels, AppConfig& config);

private:
    WindowPanels() = delete;
};
