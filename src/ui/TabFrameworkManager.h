#pragma once

#include "ui/PanelContainer.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

/** Owns the docked panels, remembers which are shown and how large they are, and
    divides the window area between them and the centre. [message thread]
*/
class TabFrameworkManager final
{
public:
    TabFrameworkManager() = default;

    /** Called after every layout change the manager causes itself. */
    std::function<void()> onLayoutChanged;

    void registerPanel (PanelLocation location, std::unique_ptr<PanelContainer> panel);
    PanelContainer* getPanel (PanelLocation location) const;

    void setPanelVisible (PanelLocation location, bool visible);
    bool isPanelVisible (PanelLocation location) const noexcept;

    void setPanelSize (PanelLocation location, int size);
    int getPanelSize (PanelLocation location) const noexcept;

    void setAvailableArea (juce::Rectangle<int> area) noexcept { availableArea = area; }
    void calculateLayout();
    juce::Rectangle<int> getCentreArea() const noexcept { return centreArea; }

private:
    static size_t slot (PanelLocation location) noexcept { return (size_t) location; }
    void layOutAndNotify();

    std::map<PanelLocation, std::unique_ptr<PanelContainer>> panels;
    std::array<int, 4> panelSizes { 250, 250, 150, 150 };
    std::array<bool, 4> panelVisible { false, false, false, false };
    juce::Rectangle<int> availableArea;
    juce::Rectangle<int> centreArea;

    JUCE_DECLARE_NON_COPYABLE (TabFrameworkManager)
};
