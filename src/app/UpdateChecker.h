#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Checks an update feed (an RSS "appcast" whose items carry the version in their
    enclosure's sparkle:version / sparkle:shortVersionString attributes) on a
    background thread and tells the user in an asynchronous alert.
*/
class UpdateChecker final
{
public:
    static UpdateChecker& getInstance();

    /** The feed set at build time; empty when this build has none. */
    static juce::String getFeedUrl();

    /** An immediate check that always reports: up to date, newer, or why it failed. */
    void checkForUpdates();
    void checkForUpdates (const juce::URL& feed, const juce::String& currentVersion);

    struct Release
    {
        juce::String version;
        juce::String downloadPage;
    };

    /** The newest release an appcast lists; empty version when none can be read. */
    static Release parseAppcast (const juce::String& xml);

    /** Compares dotted version numbers: negative, 0 or positive like strcmp. */
    static int compareVersions (const juce::String& a, const juce::String& b);

    /** Ends a check still running; called before the application shuts down. */
    void stop();

    /** The alert the check shows, as title and message; for tests and the log. */
    std::function<void (const juce::String& title, const juce::String& message, const juce::String& downloadPage)> onResult;

private:
    UpdateChecker() = default;

    void report (const juce::String& title, const juce::String& message, const juce::String& downloadPage);

    std::unique_ptr<juce::Thread> worker;

    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};
