#include "app/AudioInputMonitorApplication.h"
#include "app/CommandLineOptions.h"
#include "config/AppConfig.h"
#include "nsm/NsmClient.h"
#include "platform/GraphicalDisplay.h"
#include "platform/InstanceChannel.h"
#include "platform/SessionLock.h"
#include "platform/SessionName.h"

#include <iostream>
#include <unistd.h>

// The command line, the display, the one-instance channel and the session's lock
// are settled before the framework starts: it opens the display as it starts, and a
// start that prints its version or hands its file to a running instance must leave
// no trace.

namespace
{
CommandLineOptions options;
std::unique_ptr<InstanceChannel> channel;
std::unique_ptr<SessionLock> sessionLock;
std::unique_ptr<NsmClient> sessionManager;
juce::String startNote;
bool holderDoesNotAnswer = false;

juce::JUCEApplicationBase* createApplication()
{
    return new AudioInputMonitorApplication (options.fileToOpen, std::move (channel), std::move (sessionLock), std::move (sessionManager), startNote);
}

/** Whether a studio session manager (NSM_URL) took this start: then several
    instances may run, one per session, and none hands over or holds the global
    session. One that does not answer, or refuses, leaves a plain start. */
bool joinSessionManager (const char* executable)
{
    juce::String problem;
    const auto url = NsmClient::fromEnvironment (problem);

    if (! url)
    {
        if (problem.isNotEmpty())
            startNote = "Session manager: " + problem + "; starting on its own";

        return false;
    }

    auto client = std::make_unique<NsmClient> (*url);

    if (client->announce (juce::String::fromUTF8 (executable), (int) getpid()) == NsmClient::Announced::accepted)
    {
        sessionManager = std::move (client);
        startNote = "Session manager: under " + sessionManager->getManagerName();
        return true;
    }

    startNote = "Session manager: " + client->getProblem() + "; starting on its own";
    std::cerr << "Audio Corvane: " << startNote << std::endl;
    return false;
}

/** An exit status when the start ends here, or -1 to go on. */
int handOverOrClaim()
{
    channel = std::make_unique<InstanceChannel> (InstanceChannel::getDefaultFolder());

    if (options.newInstance)
    {
        // A start that must not hand over keeps the channel only when nobody holds it.
        if (channel->claim() != InstanceChannel::Claim::claimed)
            channel.reset();

        return -1;
    }

    switch (channel->claimOrHandOver (options.fileToOpen))
    {
        case InstanceChannel::Outcome::claimed: break;
        case InstanceChannel::Outcome::handedOver: return 0;
        case InstanceChannel::Outcome::refused:
            std::cerr << "The running Audio Corvane did not open the file: " << channel->getProblem() << std::endl;
            return 1;
        case InstanceChannel::Outcome::noAnswer:
            // Whether another instance may start is the session lock's to say.
            holderDoesNotAnswer = true;
            channel.reset();
            break;
        case InstanceChannel::Outcome::unavailable:
            std::cerr << "Audio Corvane cannot keep to one instance: " << channel->getProblem() << std::endl;
            channel.reset();
            break;
    }

    return -1;
}

/** An exit status when the session is in use, or -1 to run with it held. */
int holdTheSession()
{
    sessionLock = std::make_unique<SessionLock> (AppConfig::getDefaultConfigFile());

    switch (sessionLock->claim())
    {
        case SessionLock::Claim::held:
            if (holderDoesNotAnswer)
                std::cerr << "Audio Corvane is already running but does not answer; starting another instance" << std::endl;
            break;
        case SessionLock::Claim::inUse:
            std::cerr << "Session " << SessionName::get() << " is in use (process " << sessionLock->getHolder()
                      << "); start with --session NAME for a second interface" << std::endl;
            return 1;
        case SessionLock::Claim::unavailable:
            // The session is not saved either then; the user is told when it fails.
            std::cerr << "Audio Corvane cannot lock its session: " << sessionLock->getProblem() << std::endl;
            sessionLock.reset();
            break;
    }

    return -1;
}

/** An exit status when the start ends here, or -1 to run the app. */
int settleBeforeTheFramework (const char* executableName)
{
    switch (options.action)
    {
        case CommandLineOptions::Action::showHelp:
            std::cout << CommandLineOptions::getUsage() << std::flush;
            return 0;
        case CommandLineOptions::Action::showVersion:
            std::cout << "Audio Corvane " << AudioInputMonitorApplication::getVersion() << std::endl;
            return 0;
        case CommandLineOptions::Action::usageError:
            std::cerr << "audio-corvane: " << options.problem << "\n\n"
                      << CommandLineOptions::getUsage() << std::flush;
            return 2;
        case CommandLineOptions::Action::run: break;
    }

    if (! GraphicalDisplay::isReachable())
    {
        std::cerr << "Audio Corvane needs a graphical display" << std::endl;
        return 1;
    }

    SessionName::set (options.session);

    if (joinSessionManager (executableName))
        return -1;

    if (const auto status = handOverOrClaim(); status >= 0)
        return status;

    return holdTheSession();
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    options = CommandLineOptions::parse (arguments, juce::File::getCurrentWorkingDirectory());

    if (const auto status = settleBeforeTheFramework (argv[0]); status >= 0)
        return status;

    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
