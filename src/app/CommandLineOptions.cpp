/*
 * Parses the arguments in one pass into a CommandLineOptions value and supplies the usage text.
 * Options are recognised until a bare "--", after which every argument is taken as a file name.
 * The first problem stops parsing and returns the options marked as a usage error, with the
 * reason.
 */
#include "app/CommandLineOptions.h"

CommandLineOptions CommandLineOptions::parse (const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    CommandLineOptions options;
    bool optionsEnded = false;
    bool sessionGiven = false;

    // Returns the options as filled so far, marked as a usage error, so each check can return at
    // once.
    const auto refuse = [&options] (const juce::String& problem)
    {
        options.action = Action::usageError;
        options.problem = problem;
        return options;
    };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // --session is checked before the general option branch, and accepts both "--session NAME"
        // and "--session=NAME".
        if (! optionsEnded && (argument == "--session" || argument.startsWith ("--session=")))
        {
            if (sessionGiven)
                return refuse ("only one --session can be given");

            // A trailing --session has no value to take.
            if (argument == "--session" && i + 1 >= arguments.size())
                return refuse ("option '--session' needs a NAME");

            // The separate form consumes the next argument whatever it looks like: "--session
            // --help" validates "--help" as the name.
            const auto name = argument == "--session" ? arguments[++i] : argument.fromFirstOccurrenceOf ("=", false, false);

            if (! SessionName::isValid (name))
                return refuse ("invalid session name '" + name + "': " + SessionName::getRule());

            options.session = name;
            sessionGiven = true;
            continue;
        }

        // A lone "-" also starts with "-", so it is refused as an unknown option.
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

        // An empty argument is refused rather than resolved to the working directory itself.
        if (argument.isEmpty())
            return refuse ("an empty file name");

        // A second file name is refused; juce::File() marks that no file has been taken yet.
        if (options.fileToOpen != juce::File())
            return refuse ("only one configuration file can be opened");

        // getChildFile resolves a relative name against the given directory, so "a.corvane"
        // becomes dir/a.corvane.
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
           "      --session NAME  keep the session NAME: its own set-up (config-NAME.xml)\n"
           "                      and its own running instance, to work with a second\n"
           "                      audio interface at once; NAME is 1 to 32 of the\n"
           "                      characters A-Z a-z 0-9 _ -. Without it the session is\n"
           "                      \"default\" (config.xml)\n"
           "      --new-instance  never hand over to a running instance; a start whose\n"
           "                      session is in use fails\n"
           "  -h, --help          show this help and exit\n"
           "      --version       show the version and exit\n";
}
