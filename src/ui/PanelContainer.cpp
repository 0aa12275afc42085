/*
 * Builds one docked panel from a tab bar or a title label, a resize handle and a content area, and
 * shows tab contents made on demand by the registry's factories. selectTab is the hub: tab-bar
 * clicks and the first addTab both lead to it, and it hides the old content, reshows or creates
 * the new one, gives the content's action button to the tab bar, reports the change and lays out
 * again. Resize-handle drags reach handleDrag, which only stores the limited size and reports it
 * through onSizeChanged; moving the panel to that size is up to the listener. resized cuts the
 * bounds per location so the handle sits on the edge facing the window centre.
 */
#include "ui/PanelContainer.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

namespace
{
// Left and Right panels are columns: they get a vertical tab bar and handle, a horizontal-resize
// cursor and a starting size of 250 rather than 150.
bool isSide (PanelLocation location)
{
    return location == PanelLocation::Left || location == PanelLocation::Right;
}
} // namespace

PanelContainer::PanelContainer (PanelLocation locationToUse, TabRegistry& registryToUse, bool shouldShowTabBar)
    : location (locationToUse), showTabBar (shouldShowTabBar), panelSize (isSide (locationToUse) ? 250 : 150), registry (registryToUse)
{
    // It fills every pixel: nothing behind it is painted for each meter frame.
    setOpaque (true);
    // A vertical handle measures drags along x, which is the axis that changes a side panel's
    // width.
    tabBar.setVertical (isSide (location));
    resizeHandle.setVertical (isSide (location));
    resizeHandle.setMouseCursor (isSide (location) ? juce::MouseCursor::LeftRightResizeCursor
                                                   : juce::MouseCursor::UpDownResizeCursor);

    // The bar is always a child but stays hidden when showTabBar is false; resized then never
    // gives it bounds and the title label is shown instead.
    addChildComponent (tabBar);
    tabBar.setVisible (showTabBar);
    // The tab bar only reports tabs that are not already active.
    tabBar.onTabSelected = [this] (const juce::String& id)
    { selectTab (id); };

    addAndMakeVisible (resizeHandle);
    resizeHandle.onDrag = [this] (int delta)
    { handleDrag (delta); };

    addAndMakeVisible (contentArea);
    addAndMakeVisible (titleLabel);

    titleLabel.setFont (Typography::getFont (Typography::Style::Title, Typography::Weight::SemiBold));
    titleLabel.setColour (juce::Label::textColourId, ColorScheme::TextPrimary);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setBorderSize ({});
    // A scale of 1.0 keeps a long title from being squeezed narrower; it is cut short instead.
    titleLabel.setMinimumHorizontalScale (1.0f);
}

PanelContainer::~PanelContainer()
{
    // tabContents is declared after tabBar, so the contents, and the action buttons they own, are
    // destroyed first; this detaches the button while both still exist.
    tabBar.setActionButton (nullptr);
}

void PanelContainer::setTitle (const juce::String& newTitle)
{
    title = newTitle;
    titleLabel.setText (title, juce::dontSendNotification);
    // Laying out again is needed because the title label is shown only when the title is not
    // empty.
    resized();
}

void PanelContainer::addTab (const juce::String& tabId, const juce::String& tabTitle)
{
    // New tabs start inactive; ids are not checked, so a repeated id adds a second button that
    // selectTab will light together with the first.
    tabBar.getButtons().add ({ tabId, tabTitle, {}, false, false });
    tabBar.resized();
    tabBar.repaint();

    // Only the first tab added is selected automatically; later tabs leave the selection alone.
    for (const auto& button : tabBar.getButtons())
        if (button.isActive)
            return;

    selectTab (tabId);
}

TabContent* PanelContainer::getActiveTabContent() const
{
    // Null before any tab is selected, or when the factory for the active id made nothing.
    const auto found = tabContents.find (activeTabId);
    return found != tabContents.end() ? found->second.get() : nullptr;
}

void PanelContainer::selectTab (const juce::String& tabId)
{
    // Selecting the active tab again does nothing, so tabActivated is never called twice in a row.
    if (tabId == activeTabId)
        return;

    if (auto* previous = getActiveTabContent())
    {
        previous->tabDeactivated();
        previous->setVisible (false);
    }

    // The id changes even if no content can be made below; the panel then shows an empty area and
    // onTabChanged still fires.
    activeTabId = tabId;

    for (auto& button : tabBar.getButtons())
        button.isActive = button.id == tabId;

    tabBar.repaint();

    // A content made earlier is reused, so its state survives switching away and back.
    if (auto* existing = getActiveTabContent())
    {
        existing->setVisible (true);
        existing->tabActivated();
    }
    else if (const auto info = registry.getTabTypeInfo (tabId); info && info->factory)
    {
        // A factory may return null; nothing is stored, and the next selection of this id tries
        // the factory again.
        if (auto made = info->factory())
        {
            made->setVisible (true);
            contentArea.addAndMakeVisible (*made);
            // The bounds are set before tabActivated so the new content sees its final size.
            made->setBounds (contentArea.getLocalBounds());
            made->tabActivated();
            tabContents[tabId] = std::move (made);
        }
    }

    auto* content = getActiveTabContent();
    // Passing null removes the previous content's button from the bar.
    tabBar.setActionButton (content != nullptr ? content->getActionButton() : nullptr);
    tabBar.resized();

    if (onTabChanged)
        onTabChanged (tabId);

    // Gives a reused content the current content-area bounds, which may have changed while it was
    // hidden.
    resized();
}

void PanelContainer::handleDrag (int delta)
{
    // Left and Top panels have their handle on the right or bottom edge, so a positive delta
    // enlarges them; Right and Bottom are reversed. Example: a Right panel at 250 dragged 30 px
    // left gets delta -30 and becomes 280.
    const auto grows = location == PanelLocation::Left || location == PanelLocation::Top;
    const auto newSize = juce::jlimit (100, 800, grows ? panelSize + delta : panelSize - delta);

    // At the 800 or 100 limit further drags give the same size and report nothing.
    if (newSize == panelSize)
        return;

    // Only the stored size changes here; the panel's bounds change when the listener lays out
    // again.
    panelSize = newSize;

    if (onSizeChanged)
        onSizeChanged (newSize);
}

void PanelContainer::paint (juce::Graphics& g)
{
    g.fillAll (ColorScheme::BackgroundDark);
    g.setColour (ColorScheme::BorderNormal);

    // Four plain fills, the same pixels as an outlined rectangle: that is one shape,
    // cut against the whole repaint region each time a meter inside ticks.
    auto edges = getLocalBounds();
    g.fillRect (edges.removeFromTop (1));
    g.fillRect (edges.removeFromBottom (1));
    g.fillRect (edges.removeFromLeft (1));
    g.fillRect (edges.removeFromRight (1));
}

void PanelContainer::resized()
{
    // A title appears only on a panel without a tab bar, and only if it is not empty.
    const auto titleShown = title.isNotEmpty() && ! showTabBar;
    titleLabel.setVisible (titleShown);

    auto area = getLocalBounds();
    // Each strip takes at most what is left, so a tiny panel never gets negative sizes: a
    // 30-px-wide Left panel gives its tab bar 30 and its handle 0.
    const auto cut = [] (int wanted, int available)
    { return juce::jmin (wanted, available); };

    const auto placeTitle = [&]
    {
        if (! titleShown)
            return;

        area.removeFromTop (cut (16, area.getHeight()));
        titleLabel.setBounds (area.removeFromTop (cut (24, area.getHeight())));
    };

    switch (location)
    {
        case PanelLocation::Left:
            if (showTabBar)
                tabBar.setBounds (area.removeFromLeft (cut (48, area.getWidth())));
            resizeHandle.setBounds (area.removeFromRight (cut (8, area.getWidth())));
            placeTitle();
            break;

        case PanelLocation::Right:
            resizeHandle.setBounds (area.removeFromLeft (cut (8, area.getWidth())));
            if (showTabBar)
                tabBar.setBounds (area.removeFromRight (cut (48, area.getWidth())));
            placeTitle();
            break;

        // On Top and Bottom panels the title or the tab bar comes first, and the handle is taken
        // from the edge facing the centre.
        case PanelLocation::Top:
            if (showTabBar)
                tabBar.setBounds (area.removeFromTop (cut (36, area.getHeight())));
            else
                placeTitle();
            resizeHandle.setBounds (area.removeFromBottom (cut (8, area.getHeight())));
            break;

        case PanelLocation::Bottom:
            resizeHandle.setBounds (area.removeFromTop (cut (8, area.getHeight())));
            if (showTabBar)
                tabBar.setBounds (area.removeFromTop (cut (36, area.getHeight())));
            else
                placeTitle();
            break;
    }

    // The content area is whatever the bar, handle and title left over.
    contentArea.setBounds (area);

    // The active content always fills the whole content area.
    if (auto* content = getActiveTabContent())
        content->setBounds (contentArea.getLocalBounds());
}
