#pragma once

#include "ui/TabContent.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

/** The table of tab types from which panels make contents on demand. */
class TabRegistry final
{
public:
    struct TabTypeInfo
    {
        juce::String title;
        std::function<std::unique_ptr<TabContent>()> factory;
    };

    TabRegistry() = default;

    /** Registering an id again replaces its title and factory. */
    void registerTabType (const juce::String& typeId,
                          const juce::String& title,
                          std::function<std::unique_ptr<TabContent>()> factory);

    std::optional<TabTypeInfo> getTabTypeInfo (const juce::String& typeId) const;

private:
    std::map<juce::String, TabTypeInfo> types;

    JUCE_DECLARE_NON_COPYABLE (TabRegistry)
};
