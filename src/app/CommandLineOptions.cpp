#include "app/CommandLineOptions.h"

CommandLineOptions CommandLineOptions::parse (const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    CommandLineOptions options;
    bool optionsEnded = false;

    const auto refuse = [&options] (const juce::String& problem)
    {
        options.action = Action::usageError;
        options.problem = problem;
        return options;
    };

    for (const auto& argument : arguments)
    {
        if (! optionsEnded && argument.startsWith ("-"))
        {
            if (argument == "--")
                optionsEnded = true;
            else if (argument == "-h" || argument == "--help")
                options.action = Action::showHelp;
            else if (argument == "--version")
            {
                // Help wins when both are asked for, whatever their order.
                if (options.action != Action::showHelp)
                    options.action = Action::showVersion;
            }
            else if (argument == "--new-instance")
                options.newInstance = true;
            else
                return refuse ("unknown option '" + argument + "'");

            continue;
        }

        if (argument.isEmpty())
            return refuse ("an empty file name");

        if (options.fileToOpen != juce::File())
            return refuse ("only one configuration file can be opened");

        options.fileToOpen = workingDirectory.getChildFile (argument);
    }

    return options;
}

juce::String CommandLineOptions::getUsage()
{
    return "Usage: audio-corvane [OPTION]... [FILE.corvane]\n"
           "Monitor the inputs of a multi-channel audio interface.\n"
           "\n"
           "  FILE.corvane        open this configuration once started, as File > Open does;\n"
           "                      when Audio Corvane already runs, that instance opens it\n"
           "      --new-instance  start a separate instance even when one already runs\n"
           "                      (for a second audio interface)\n"
           "  -h, --help          show this help and exit\n"
           "      --version       show the version and exit\n";
}
