#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The base of every tab's content. A panel makes a content when its tab is first
    selected and keeps it until the panel is destroyed.
*/
class TabContent : public juce::Component
{
public:
    TabContent() = default;
    ~TabContent() override = default;

    /** Right after the content was made visible as the active tab. */
    virtual void tabActivated() {}
    /** Right before the content is hidden because another tab becomes active. */
    virtual void tabDeactivated() {}

    virtual void saveState (juce::ValueTree&) {}
    virtual void restoreState (const juce::ValueTree&) {}

    /** A component the content owns, shown at the right end of the tab bar while
        the content is active; none by default. */
    virtual juce::Component* getActionButton() { return nullptr; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabContent)
};
