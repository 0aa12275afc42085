// Preloaded into the app (LD_PRELOAD): a name lookup of the host that
// CORVANE_HANGING_HOST names hangs for 30 seconds, as one does when a name server
// never answers, and then fails; every other lookup goes on as usual. Each hanging
// lookup adds a line to the file CORVANE_HANGING_LOG names as it begins.

#include <dlfcn.h>
#include <netdb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" int getaddrinfo (const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    const auto* hanging = std::getenv ("CORVANE_HANGING_HOST");

    if (node != nullptr && hanging != nullptr && std::strcmp (node, hanging) == 0)
    {
        if (const auto* logPath = std::getenv ("CORVANE_HANGING_LOG"))
        {
            if (auto* log = std::fopen (logPath, "a"))
            {
                std::fprintf (log, "lookup %s\n", node);
                std::fclose (log);
            }
        }

        timespec left { 30, 0 };

        while (nanosleep (&left, &left) != 0)
        {
        }

        return EAI_AGAIN;
    }

    using Lookup = int (*) (const char*, const char*, const addrinfo*, addrinfo**);
    static const auto next = reinterpret_cast<Lookup> (dlsym (RTLD_NEXT, "getaddrinfo"));
    return next != nullptr ? next (node, service, hints, result) : EAI_SYSTEM;
}
