#include "app/UpdateChecker.h"

#include "config/SafeXml.h"
#include "diagnostics/CrashHandler.h"
#include "platform/BundleInfo.h"

#include <atomic>

/** One check: the worker reads the feed; the message thread may cancel it at any
    time without waiting, which also ends a read in progress. */
struct UpdateChecker::Job
{
    std::atomic<bool> cancelled { false };
    juce::CriticalSection lock;
    juce::WebInputStream* stream = nullptr;

    void cancel()
    {
        cancelled = true;
        const juce::ScopedLock sl (lock);

        if (stream != nullptr)
            stream->cancel();
    }
};

namespace
{
struct Outcome
{
    juce::String failure;
    UpdateChecker::Release newest;
};

Outcome fetch (const std::atomic<bool>& cancelled, juce::WebInputStream& stream, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    const auto elapsed = [start]
    { return (int) (juce::Time::getMillisecondCounter() - start); };
    const auto timedOut = juce::String ("The update feed did not answer in time.");

    // The framework's reader reports a refused connection as an error, not a failed connect.
    const auto connected = stream.connect (nullptr) && ! stream.isError();
    const auto status = stream.getStatusCode();

    if (status > 0 && status != 200)
        return { "The update feed could not be reached (HTTP " + juce::String (status) + ").", {} };

    if (! connected)
        return { elapsed() >= timeoutMs ? timedOut : juce::String ("The update feed could not be reached."), {} };

    juce::MemoryBlock bytes;
    char buffer[16384];

    while (! cancelled)
    {
        const auto got = stream.read (buffer, (int) sizeof (buffer));

        if (got <= 0)
            break;

        bytes.append (buffer, (size_t) got);

        if (bytes.getSize() > SafeXml::maxFeedBytes)
            return { "The update feed is too large.", {} };

        if (elapsed() > 2 * timeoutMs)
            return { timedOut, {} };
    }

    const auto expected = stream.getTotalLength();

    if (stream.isError() || (expected > 0 && (juce::int64) bytes.getSize() < expected))
        return { elapsed() >= timeoutMs ? timedOut : juce::String ("The update feed could not be reached."), {} };

    // The feed is checked as UTF-8 before anything reads it as text.
    if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()))
        return { "The update feed is not valid text.", {} };

    const auto newest = UpdateChecker::parseAppcast (bytes);

    if (newest.version.isEmpty())
        return { "The update feed lists no version.", {} };

    return { {}, newest };
}
} // namespace

UpdateChecker& UpdateChecker::getInstance()
{
    static UpdateChecker instance;
    return instance;
}

juce::String UpdateChecker::getFeedUrl()
{
    return CORVANE_UPDATE_FEED_URL;
}

int UpdateChecker::compareVersions (const juce::String& a, const juce::String& b)
{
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
    return parseAppcast (juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8()));
}

UpdateChecker::Release UpdateChecker::parseAppcast (const juce::MemoryBlock& bytes)
{
    Release newest;
    const auto document = SafeXml::parse (bytes, SafeXml::maxFeedBytes);

    if (document == nullptr)
        return newest;

    const auto visit = [&newest] (const juce::XmlElement& enclosure)
    {
        auto version = enclosure.getStringAttribute ("sparkle:shortVersionString");

        if (version.isEmpty())
            version = enclosure.getStringAttribute ("sparkle:version");

        if (version.isNotEmpty() && (newest.version.isEmpty() || compareVersions (version, newest.version) > 0))
            newest = { version, enclosure.getStringAttribute ("url") };
    };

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
    juce::Logger::writeToLog ("Update check: " + message);

    if (onResult)
        return onResult (title, message, downloadPage);

    if (downloadPage.isEmpty())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, message, "OK");
        return;
    }

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon,
                                        title,
                                        message,
                                        "Download",
                                        "Later",
                                        nullptr,
                                        juce::ModalCallbackFunction::create ([downloadPage] (int result)
                                                                             {
                                                                                 if (result != 0)
                                                                                     juce::URL (downloadPage).launchInDefaultBrowser(); }));
}

void UpdateChecker::stop()
{
    if (job != nullptr)
        job->cancel();

    job.reset();
}

void UpdateChecker::checkForUpdates()
{
    const auto feed = getFeedUrl();

    if (feed.isEmpty())
        return report ("Check for Updates", "Updates are not configured for this build of Audio Corvane.", {});

    auto version = BundleInfo::getShortVersion ("0.0.0");

    if (auto* app = juce::JUCEApplicationBase::getInstance())
        version = app->getApplicationVersion();

    checkForUpdates (juce::URL (feed), version);
}

void UpdateChecker::checkForUpdates (const juce::URL& feed, const juce::String& currentVersion)
{
    // A check still running is abandoned, not waited for; its result is dropped.
    stop();

    auto current = std::make_shared<Job>();
    job = current;

    const auto whenDone = [this, current, currentVersion] (const Outcome& outcome)
    {
        if (current->cancelled)
            return;

        if (outcome.failure.isNotEmpty())
            return report ("Update Check Failed", outcome.failure, {});

        const auto& newest = outcome.newest;

        if (compareVersions (newest.version, currentVersion) > 0)
            return report ("Update Available",
                           "Audio Corvane " + newest.version + " is available (you have " + currentVersion + ").",
                           newest.downloadPage.isNotEmpty() ? newest.downloadPage : "about:blank");

        report ("No Update Available", "Audio Corvane " + currentVersion + " is up to date.", {});
    };

    // The thread deletes itself when done, so nothing ever has to wait for it.
    juce::Thread::launch ([current, feed, whenDone, timeout = timeoutMs]
                          {
                              CrashHandler::prepareThread();
                              juce::WebInputStream stream (feed, false);
                              stream.withConnectionTimeout (timeout);

                              {
                                  const juce::ScopedLock sl (current->lock);

                                  if (current->cancelled)
                                      return;

                                  current->stream = &stream;
                              }

                              const auto outcome = fetch (current->cancelled, stream, timeout);

                              {
                                  const juce::ScopedLock sl (current->lock);
                                  current->stream = nullptr;
                              }

                              if (! current->cancelled)
                                  juce::MessageManager::callAsync ([whenDone, outcome] { whenDone (outcome); }); });
}
