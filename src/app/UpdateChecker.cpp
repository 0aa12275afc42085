/*
 * Runs an update check on a worker thread and reports its outcome on the message thread. The
 * worker downloads the feed through fetch, which bounds its size and time, checks that it is UTF-8
 * and parses out the newest enclosure's version. The Outcome goes back through callAsync to
 * whenDone, which compares versions, checks the download link and hands the result to report.
 * Report passes it to onResult when that is set, and otherwise shows an alert. Each check has its
 * own shared Job holding only a cancelled flag. A newer check or stop sets that flag, and the old
 * check's result is then dropped at whichever checkpoint it reaches next.
 */
#include "app/UpdateChecker.h"

#include "diagnostics/CrashHandler.h"
#include "platform/BundleInfo.h"
#include "platform/DesktopOpener.h"
#include "platform/SafeXml.h"

#include <atomic>
#include <cstdlib>

/** One check, shared by the message thread and the worker. Cancelling only sets the
    flag: ending the worker's transfer could wait on a name lookup that hangs, so the
    worker runs on by itself and drops its result. */
struct UpdateChecker::Job
{
    // Set by stop on the message thread and read by the worker and by whenDone; once set, it is
    // never cleared.
    std::atomic<bool> cancelled { false };
};

namespace
{
// A non-empty failure means newest is meaningless. An empty failure comes only with a release
// whose version is non-empty.
struct Outcome
{
    juce::String failure;
    UpdateChecker::Release newest;
};

Outcome fetch (const std::atomic<bool>& cancelled, juce::WebInputStream& stream, int timeoutMs)
{
    // The counter is unsigned, so the subtraction in elapsed stays correct across a wraparound.
    const auto start = juce::Time::getMillisecondCounter();
    const auto elapsed = [start]
    { return (int) (juce::Time::getMillisecondCounter() - start); };
    const auto timedOut = juce::String ("The update feed did not answer in time.");

    // The framework's reader reports a refused connection as an error, not a failed connect.
    const auto connected = stream.connect (nullptr) && ! stream.isError();
    const auto status = stream.getStatusCode();

    // The HTTP status is checked before the connect result, so a server that answers 404 is
    // reported as "(HTTP 404)". A status of 0 means there was no answer, and that case falls
    // through to the connect check.
    if (status > 0 && status != 200)
        return { "The update feed could not be reached (HTTP " + juce::String (status) + ").", {} };

    // The wording depends on the time taken: a failure after timeoutMs or longer is reported as a
    // timeout.
    if (! connected)
        return { elapsed() >= timeoutMs ? timedOut : juce::String ("The update feed could not be reached."), {} };

    juce::MemoryBlock bytes;
    // The loop reads 16 KB chunks until read returns 0 or less, or the job is cancelled.
    char buffer[16384];

    while (! cancelled)
    {
        const auto got = stream.read (buffer, (int) sizeof (buffer));

        if (got <= 0)
            break;

        bytes.append (buffer, (size_t) got);

        // The cap is checked after each append, so the block can pass maxFeedBytes by at most one
        // chunk before it is rejected.
        if (bytes.getSize() > SafeXml::maxFeedBytes)
            return { "The update feed is too large.", {} };

        // This deadline covers the whole transfer, for example 20000 ms with the default timeoutMs
        // of 10000. It is checked only after a chunk arrives.
        if (elapsed() > 2 * timeoutMs)
            return { timedOut, {} };
    }

    // A non-positive length means the length is unknown, and then no length check is made. A body
    // shorter than announced, such as 5000 of 8000 bytes, counts as a failed connection.
    const auto expected = stream.getTotalLength();

    if (stream.isError() || (expected > 0 && (juce::int64) bytes.getSize() < expected))
        return { elapsed() >= timeoutMs ? timedOut : juce::String ("The update feed could not be reached."), {} };

    // The feed is checked as UTF-8 before anything reads it as text.
    if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()))
        return { "The update feed is not valid text.", {} };

    // An empty version here covers both XML that fails to parse and a feed with no enclosure that
    // carries a version.
    const auto newest = UpdateChecker::parseAppcast (bytes);

    if (newest.version.isEmpty())
        return { "The update feed lists no version.", {} };

    return { {}, newest };
}
} // namespace

// Built on the first call. Its destructor runs at static destruction and calls stop.
UpdateChecker& UpdateChecker::getInstance()
{
    static UpdateChecker instance;
    return instance;
}

// A variable that is set but empty falls back to the build-time URL, which may itself be empty.
juce::String UpdateChecker::getFeedUrl()
{
    // The environment can point a build at another feed, such as a test's own.
    const auto* override = std::getenv ("CORVANE_UPDATE_FEED_URL");
    return override != nullptr && *override != 0 ? juce::String::fromUTF8 (override) : juce::String (CORVANE_UPDATE_FEED_URL);
}

bool UpdateChecker::isAcceptableDownloadLink (const juce::String& link, const juce::String& feedUrl)
{
    // Plain http is no worse than the feed itself.
    auto scheme = 0;

    if (link.startsWithIgnoreCase ("https://"))
        scheme = 8;
    else if (feedUrl.startsWithIgnoreCase ("http://") && link.startsWithIgnoreCase ("http://"))
        scheme = 7;

    if (scheme == 0 || link.length() <= scheme || link[scheme] == '/')
        return false;

    // Control characters, blanks and the invisible direction marks never belong in an address.
    for (auto p = link.getCharPointer(); ! p.isEmpty();)
    {
        // The string is walked one decoded code point at a time, not one byte at a time.
        const auto c = (juce::uint32) p.getAndAdvance();

        if (c <= 0x20 || (c >= 0x7f && c <= 0xa0) || c == 0xad || c == 0x1680 || (c >= 0x2000 && c <= 0x200f)
            || (c >= 0x2028 && c <= 0x202f) || (c >= 0x205f && c <= 0x206f) || c == 0x3000 || c == 0xfeff)
            return false;
    }

    return true;
}

int UpdateChecker::compareVersions (const juce::String& a, const juce::String& b)
{
    // The tokens are split on dots after trimming. A component missing from the shorter string
    // reads as an empty string. Components are compared left to right through SafeXml::parseInt,
    // and the first one that differs decides.
    juce::StringArray left, right;
    left.addTokens (a.trim(), ".", {});
    right.addTokens (b.trim(), ".", {});

    for (int i = 0; i < juce::jmax (left.size(), right.size()); ++i)
    {
        const auto x = SafeXml::parseInt (left[i]);
        const auto y = SafeXml::parseInt (right[i]);

        if (x != y)
            return x < y ? -1 : 1;
    }

    return 0;
}

UpdateChecker::Release UpdateChecker::parseAppcast (const juce::String& xml)
{
    // The text is copied into a block as UTF-8, so both overloads go through the same size-limited
    // parse.
    return parseAppcast (juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8()));
}

UpdateChecker::Release UpdateChecker::parseAppcast (const juce::MemoryBlock& bytes)
{
    Release newest;
    const auto document = SafeXml::parse (bytes, SafeXml::maxFeedBytes);

    if (document == nullptr)
        return newest;

    // shortVersionString is preferred over version. Only a strictly higher version replaces the
    // kept one, so among equal versions the first found wins. Its url becomes downloadPage and may
    // be empty.
    const auto visit = [&newest] (const juce::XmlElement& enclosure)
    {
        auto version = enclosure.getStringAttribute ("sparkle:shortVersionString");

        if (version.isEmpty())
            version = enclosure.getStringAttribute ("sparkle:version");

        if (version.isNotEmpty() && (newest.version.isEmpty() || compareVersions (version, newest.version) > 0))
            newest = { version, enclosure.getStringAttribute ("url") };
    };

    // Wrapped in a std::function so the lambda can call itself. Enclosures are found at any depth,
    // but the children of an enclosure are not searched.
    std::function<void (const juce::XmlElement&)> walk = [&] (const juce::XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
        {
            if (child->hasTagName ("enclosure"))
                visit (*child);
            else
                walk (*child);
        }
    };

    walk (*document);
    return newest;
}

void UpdateChecker::report (const juce::String& title, const juce::String& message, const juce::String& downloadPage)
{
    // Every result is logged, whether or not onResult takes over the display.
    juce::Logger::writeToLog ("Update check: " + message);

    if (onResult)
        return onResult (title, message, downloadPage);

    if (downloadPage.isEmpty())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, message, "OK");
        return;
    }

    // Shown only when there is a download page. The callback opens it only when Download is
    // pressed, which gives a non-zero result; Later and dismissal give 0.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon,
                                        title,
                                        message,
                                        "Download",
                                        "Later",
                                        nullptr,
                                        juce::ModalCallbackFunction::create ([downloadPage] (int result)
                                                                             {
                                                                                 if (result != 0)
                                                                                     DesktopOpener::open (downloadPage); }));
}

// The flag is set before the reference is dropped. The worker and any pending callAsync hold their
// own copies, so the Job outlives this call.
void UpdateChecker::stop()
{
    if (job != nullptr)
        job->cancelled = true;

    job.reset();
}

void UpdateChecker::checkForUpdates()
{
    const auto feed = getFeedUrl();

    // With no feed configured, the check reports at once and starts no thread.
    if (feed.isEmpty())
        return report ("Check for Updates", "Updates are not configured for this build of Audio Corvane.", {});

    auto version = BundleInfo::getShortVersion ("0.0.0");

    // The running application's version wins over the bundle's, and "0.0.0" is used when neither
    // is available.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        version = app->getApplicationVersion();

    checkForUpdates (juce::URL (feed), version);
}

void UpdateChecker::checkForUpdates (const juce::URL& feed, const juce::String& currentVersion)
{
    // A check still running is abandoned, not waited for; its result is dropped.
    stop();

    // A fresh Job for each check, so the flag that stop set on the previous check cannot affect
    // this one.
    auto current = std::make_shared<Job>();
    job = current;

    const auto whenDone = [this, current, currentVersion, feedUrl = feed.toString (true)] (const Outcome& outcome)
    {
        // The third checkpoint: it catches a stop that lands after the worker posted its result
        // but before the result is delivered.
        if (current->cancelled)
            return;

        if (outcome.failure.isNotEmpty())
            return report ("Update Check Failed", outcome.failure, {});

        const auto& newest = outcome.newest;

        // An equal version counts as up to date, and so does a local version newer than the
        // feed's.
        if (compareVersions (newest.version, currentVersion) <= 0)
            return report ("No Update Available", "Audio Corvane " + currentVersion + " is up to date.", {});

        // The link goes to the desktop's opener, so it may only be a web address.
        if (newest.downloadPage.isNotEmpty() && ! isAcceptableDownloadLink (newest.downloadPage, feedUrl))
            return report ("Update Check Failed", "The update feed's download link is not a safe web address.", {});

        // Without a link, "about:blank" is passed so the alert still offers Download and Later.
        report ("Update Available",
                "Audio Corvane " + newest.version + " is available (you have " + currentVersion + ").",
                newest.downloadPage.isNotEmpty() ? newest.downloadPage : "about:blank");
    };

    // The thread deletes itself when done, so nothing ever has to wait for it; it
    // shares only the job with the message thread.
    juce::Thread::launch ([current, feed, whenDone, timeout = timeoutMs]
                          {
                              CrashHandler::prepareThread();
                              // A GET request; the connection timeout is set before fetch
                              // connects.
                              juce::WebInputStream stream (feed, false);
                              stream.withConnectionTimeout (timeout);

                              // The first checkpoint: a check cancelled before it starts makes no
                              // network request.
                              if (current->cancelled)
                                  return;

                              const auto outcome = fetch (current->cancelled, stream, timeout);

                              // The second checkpoint: a result cancelled during the transfer is
                              // never posted.
                              if (! current->cancelled)
                                  juce::MessageManager::callAsync ([whenDone, outcome] { whenDone (outcome); }); });
}
