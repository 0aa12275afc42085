#include "app/UpdateChecker.h"

#include "config/SafeXml.h"
#include "platform/BundleInfo.h"

namespace
{
class CheckThread final : public juce::Thread
{
public:
    CheckThread (juce::URL feedToRead, std::function<void (juce::String, bool)> whenDone)
        : juce::Thread ("Update check"), feed (std::move (feedToRead)), done (std::move (whenDone))
    {
    }

    void run() override
    {
        int status = 0;
        auto stream = feed.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                  .withConnectionTimeoutMs (10000)
                                                  .withStatusCode (&status));

        if (stream == nullptr || (status != 0 && status != 200))
            return done ("The update feed could not be reached" + (status > 0 ? " (HTTP " + juce::String (status) + ")." : juce::String (".")), false);

        // The feed is checked as UTF-8 before anything reads it as text.
        juce::MemoryBlock bytes;
        stream->readIntoMemoryBlock (bytes);

        if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()))
            return done ("The update feed is not valid text.", false);

        done (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()), true);
    }

private:
    juce::URL feed;
    std::function<void (juce::String, bool)> done;
};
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
        const auto x = left[i].getIntValue();
        const auto y = right[i].getIntValue();

        if (x != y)
            return x < y ? -1 : 1;
    }

    return 0;
}

UpdateChecker::Release UpdateChecker::parseAppcast (const juce::String& xml)
{
    Release newest;
    const auto document = SafeXml::parse (juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8()));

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
    if (worker != nullptr)
        worker->stopThread (11000);

    worker.reset();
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
    if (worker != nullptr)
        worker->stopThread (11000);

    worker = std::make_unique<CheckThread> (feed, [this, currentVersion] (juce::String result, bool ok)
                                            { juce::MessageManager::callAsync ([this, result, ok, currentVersion]
                                                                               {
                                                                                     if (! ok)
                                                                                         return report ("Update Check Failed", result, {});

                                                                                     const auto newest = parseAppcast (result);

                                                                                     if (newest.version.isEmpty())
                                                                                         return report ("Update Check Failed", "The update feed lists no version.", {});

                                                                                     if (compareVersions (newest.version, currentVersion) > 0)
                                                                                         return report ("Update Available",
                                                                                                        "Audio Corvane " + newest.version + " is available (you have " + currentVersion + ").",
                                                                                                        newest.downloadPage.isNotEmpty() ? newest.downloadPage : "about:blank");

                                                                                     report ("No Update Available", "Audio Corvane " + currentVersion + " is up to date.", {}); }); });
    worker->startThread();
}
