#pragma once

#include "ui/PanelLocation.h"
#include "ui/ResizeHandle.h"
#include "ui/TabBar.h"
#include "ui/TabRegistry.h"

#include <functional>
#include <map>
#include <memory>

/** One docked side panel: a title or a tab bar, the active tab's content, and a
    resize handle on the edge that faces the centre of the window.
*/
class PanelContainer final : public juce::Component
{
public:
    PanelContainer (PanelLocation locationToUse, TabRegistry& registryToUse, bool shouldShowTabBar);
    ~PanelContainer() override;

    std::function<void (int)> onSizeChanged;
    std::function<void (const juce::String&)> onTabChanged;

    void setTitle (const juce::String& newTitle);
    void addTab (const juce::String& tabId, const juce::String& tabTitle);
    void selectTab (const juce::String& tabId);

    TabContent* getActiveTabContent() const;
    const juce::String& getActiveTabId() const noexcept { return activeTabId; }

    /** The base of the next resize drag; does not report a size change. */
    void setPanelSize (int newSize) noexcept { panelSize = newSize; }
    int getPanelSize() const noexcept { return panelSize; }

    TabBar& getTabBar() noexcept { return tabBar; }
    ResizeHandle& getResizeHandle() noexcept { return resizeHandle; }
    juce::Component& getContentArea() noexcept { return contentArea; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    /** The resize rule: towards the window centre enlarges, limited to 100...800. */
    void handleDrag (int delta);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const PanelLocation location;
    TabBar tabBar;
    ResizeHandle resizeHandle;
    juce::Component contentArea;
    std::map<juce::String, std::unique_ptr<TabContent>> tabContents;
    juce::String activeTabId;
    const bool showTabBar;
    int panelSize;
    juce::String title;
    juce::Label titleLabel;
    TabRegistry& registry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelContainer)
};
