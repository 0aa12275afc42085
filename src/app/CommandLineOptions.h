#pragma once

#include "platform/SessionName.h"

#include <juce_core/juce_core.h>

/** What the command line asks for. It is read before the framework starts, so
    that --help and --version need no display and write nothing.
*/
class CommandLineOptions final
{
public:
    enum class Action
    {
        run,
        showHelp,
        showVersion,
        usageError
    };

    /** Reads the arguments after the program name; a relative file is taken from
        `workingDirectory`, since a running instance that is handed it has its own. */
    static CommandLineOptions parse (const juce::StringArray& arguments, const juce::File& workingDirectory);

    /** The text --help prints; an unknown option prints it to standard error. */
    static juce::String getUsage();

    Action action = Action::run;
    /** The configuration to load at start; juce::File() when none was given. */
    juce::File fileToOpen;
    bool newInstance = false;
    /** The session to keep (SessionName); the default one unless --session named one. */
    juce::String session { SessionName::defaultName };
    /** Why the arguments were refused, for a usage error. */
    juce::String problem;
};
