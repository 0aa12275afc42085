// Installs the crash handler and then crashes the way its argument says:
// segv, abort, heap (corrupts the heap and frees it) or signal N.

#include "diagnostics/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

int main (int argc, char** argv)
{
    CrashHandler::getInstance().install();

    const std::string how = argc > 1 ? argv[1] : "segv";

    if (how == "segv")
    {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    else if (how == "abort")
    {
        std::abort();
    }
    else if (how == "heap")
    {
        // Through a volatile pointer, so that neither the compiler nor its warnings
        // see the deliberate fault: the allocator's own bookkeeping is trampled.
        auto* block = static_cast<char*> (std::malloc (32));
        char* volatile header = block - 16;
        for (int i = 0; i < 96; ++i)
            header[i] = 0x5a;
        void* volatile again = block;
        std::free (block);
        std::free (again);
    }
    else if (how == "signal" && argc > 2)
    {
        const auto signal = std::atoi (argv[2]);
        std::signal (signal, CrashHandler::signalHandler);
        std::raise (signal);
    }

    return 0;
}
