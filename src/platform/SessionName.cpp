/*
 * Keeps the chosen session name and the managed folder in function-local statics, each built on
 * its first use. Nothing here locks, so writes must follow the rule of setting each value once,
 * before other threads run.
 */
#include "platform/SessionName.h"

namespace
{
juce::String& current()
{
    static juce::String name { SessionName::defaultName };
    return name;
}

juce::File& managedFolder()
{
    static juce::File folder;
    return folder;
}
} // namespace

bool SessionName::isValid (const juce::String& name)
{
    return name.isNotEmpty() && name.length() <= maxLength
           && name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-");
}

juce::String SessionName::getRule()
{
    return "a session name is 1 to " + juce::String (maxLength) + " of the characters A-Z a-z 0-9 _ -";
}

void SessionName::set (const juce::String& name)
{
    jassert (isValid (name));
    current() = name;
}

juce::String SessionName::get()
{
    return current();
}

bool SessionName::isDefault()
{
    return current() == defaultName;
}

juce::String SessionName::getSessionFileName()
{
    // For "studio" this gives config-studio.xml; for "default", whether it was set or never
    // changed, it gives config.xml.
    return isDefault() ? juce::String ("config.xml") : "config-" + current() + ".xml";
}

void SessionName::setManagedFolder (const juce::File& folder)
{
    managedFolder() = folder;
}

bool SessionName::isManaged()
{
    // An empty folder means unmanaged, so setManagedFolder (juce::File()) ends management.
    return managedFolder() != juce::File();
}

juce::File SessionName::getManagedFolder()
{
    return managedFolder();
}
