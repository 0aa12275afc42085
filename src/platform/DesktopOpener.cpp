#include "platform/DesktopOpener.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
/** The child runs as a desktop launcher would start it: a session of its own, so it
    outlives the app, and neither the app's blocked nor its ignored signals. */
struct SpawnSettings
{
    SpawnSettings()
    {
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

        posix_spawnattr_init (&attributes);
        sigset_t none, all;
        sigemptyset (&none);
        sigfillset (&all);
        posix_spawnattr_setsigmask (&attributes, &none);
        posix_spawnattr_setsigdefault (&attributes, &all);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }

    ~SpawnSettings()
    {
        posix_spawnattr_destroy (&attributes);
        posix_spawn_file_actions_destroy (&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    JUCE_DECLARE_NON_COPYABLE (SpawnSettings)
};

/** Waits for the child on a thread of its own, so that it leaves no zombie and the
    caller (often the message thread) never waits for it. */
void reapWhenDone (pid_t pid)
{
    try
    {
        std::thread ([pid]
                     {
                         int status = 0;
                         while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
                         {
                         } })
            .detach();
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the child stays a zombie until the app ends.
    }
}
} // namespace

bool DesktopOpener::open (const juce::String& target)
{
    // xdg-open would take "-..." for one of its options.
    if (target.isEmpty() || target.startsWithChar ('-'))
        return false;

    std::string program ("xdg-open");
    std::string argument (target.toRawUTF8());
    char* const argv[] = { program.data(), argument.data(), nullptr };

    const SpawnSettings settings;
    pid_t pid = 0;

    if (::posix_spawnp (&pid, argv[0], &settings.actions, &settings.attributes, argv, environ) != 0)
        return false;

    reapWhenDone (pid);
    return true;
}

bool DesktopOpener::reveal (const juce::File& fileOrFolder)
{
    if (fileOrFolder.isDirectory())
        return open (fileOrFolder.getFullPathName());

    const auto folder = fileOrFolder.getParentDirectory();
    return folder.exists() && open (folder.getFullPathName());
}
