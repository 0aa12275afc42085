/*
 * Keeps tab types by id in a sorted map. Registering stores a title and a factory, and a lookup
 * returns a copy of that entry, or nullopt for an unknown id.
 */
#include "ui/TabRegistry.h"

void TabRegistry::registerTabType (const juce::String& typeId,
                                   const juce::String& title,
                                   std::function<std::unique_ptr<TabContent>()> factory)
{
    types[typeId] = TabTypeInfo { title, std::move (factory) };
}

std::optional<TabRegistry::TabTypeInfo> TabRegistry::getTabTypeInfo (const juce::String& typeId) const
{
    if (const auto found = types.find (typeId); found != types.end())
        return found->second;

    return std::nullopt;
}
