#include "app/AudioInputMonitorApplication.h"
#include "app/CommandLineOptions.h"
#include "platform/GraphicalDisplay.h"
#include "platform/InstanceChannel.h"

#include <iostream>

// The command line, the display and the one-instance channel are settled before the
// framework starts: it opens the display as it starts, and a start that prints its
// version or hands its file to a running instance must leave no trace.

namespace
{
CommandLineOptions options;
std::unique_ptr<InstanceChannel> channel;

juce::JUCEApplicationBase* createApplication()
{
    return new AudioInputMonitorApplication (options.fileToOpen, std::move (channel));
}

/** An exit status when the start ends here, or -1 to run the app. */
int settleBeforeTheFramework()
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

    channel = std::make_unique<InstanceChannel> (InstanceChannel::getDefaultFolder());

    if (options.newInstance)
    {
        // A second interface gets its own instance; it keeps the channel only when none runs.
        if (channel->claim() != InstanceChannel::Claim::claimed)
            channel.reset();

        return -1;
    }

    switch (channel->claimOrHandOver (options.fileToOpen))
    {
        case InstanceChannel::Outcome::claimed: break;
        case InstanceChannel::Outcome::handedOver: return 0;
        case InstanceChannel::Outcome::noAnswer:
            std::cerr << "Audio Corvane is already running but does not answer; starting another instance" << std::endl;
            channel.reset();
            break;
        case InstanceChannel::Outcome::unavailable:
            std::cerr << "Audio Corvane cannot keep to one instance: " << channel->getProblem() << std::endl;
            channel.reset();
            break;
    }

    return -1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    options = CommandLineOptions::parse (arguments, juce::File::getCurrentWorkingDirectory());

    if (const auto status = settleBeforeTheFramework(); status >= 0)
        return status;

    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
