#pragma once

#include <juce_core/juce_core.h>

/** The session this process keeps: the default one, or one the user named with
    --session NAME so that two interfaces can be worked with at once. Each session
    has its own session file and its own instance socket. Set once at start, before
    any thread of ours runs; read from anywhere after that.
*/
class SessionName final
{
public:
    /** What the default session is called in messages; naming it picks the default. */
    static constexpr const char* defaultName = "default";
    static constexpr int maxLength = 32;

    /** 1 to 32 of A-Z, a-z, 0-9, '_' and '-'. */
    static bool isValid (const juce::String& name);
    /** The rule isValid() keeps, as told to the user. */
    static juce::String getRule();

    /** Chooses the session; `name` must be valid. */
    static void set (const juce::String& name);
    /** defaultName, or the name given to set(). */
    static juce::String get();
    static bool isDefault();

    /** "config.xml" for the default session, "config-NAME.xml" for another. */
    static juce::String getSessionFileName();

    /** Under a studio session manager the session lives in the folder it gave at open,
        and is kept only when it asks; set once, before the window is built. */
    static void setManagedFolder (const juce::File& folder);
    static bool isManaged();
    /** The manager's folder; none when not managed. */
    static juce::File getManagedFolder();

private:
    SessionName() = delete;
};
