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

    /** The feed set at build time, or the one the environment variable
        CORVANE_UPDATE_FEED_URL names; empty when this build has none. */
    static juce::String getFeedUrl();

    /** Whether a feed's download link may be handed to the desktop: an https
        address (http only from an http feed) without blanks or control characters. */
    static bool isAcceptableDownloadLink (const juce::String& link, const juce::String& feedUrl);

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
    static Release parseAppcast (const juce::MemoryBlock& bytes);

    /** Compares dotted version numbers: negative, 0 or positive like strcmp. */
    static int compareVersions (const juce::String& a, const juce::String& b);

    /** Forgets a check still running, which drops its result when it ends; never
        waits for it. Called before the application shuts down. */
    void stop();

    /** How long the feed may keep the check waiting: to connect, between two pieces
        of data, and (twice this) for the whole transfer. */
    int timeoutMs = 10000;

    /** The alert the check shows, as title and message; for tests and the log. */
    std::function<void (const juce::String& title, const juce::String& message, const juce::String& downloadPage)> onResult;

private:
    UpdateChecker() = default;
    ~UpdateChecker() { stop(); }

    void report (const juce::String& title, const juce::String& message, const juce::String& downloadPage);

    struct Job;
    std::shared_ptr<Job> job;

    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};
