// Installs the crash handler and then crashes the way its argument says:
// segv, abort, heap (corrupts the heap and frees it), signal N, overflow (the
// stack), overflow-thread (the stack of a thread that prepared itself) or together
// (two threads fault at the same moment).

#include "diagnostics/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
volatile bool keepGoing = true;

/** Recurses until the stack runs out; the volatile test hides that from the compiler. */
int overflowStack (int depth)
{
    volatile char frame[1024];
    frame[0] = (char) depth;
    return keepGoing ? overflowStack (depth + 1) + frame[0] : 0;
}

volatile bool go = false;

void faultWhenTold()
{
    CrashHandler::prepareThread();

    while (! go)
    {
    }

    volatile int* nowhere = nullptr;
    *nowhere = 1;
}
} // namespace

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
    else if (how == "overflow")
    {
        return overflowStack (0);
    }
    else if (how == "overflow-thread")
    {
        std::thread worker ([]
                            {
                                CrashHandler::prepareThread();
                                overflowStack (0); });
        worker.join();
    }
    else if (how == "together")
    {
        std::thread first (faultWhenTold), second (faultWhenTold);
        go = true;
        first.join();
        second.join();
    }
    else if (how == "signal" && argc > 2)
    {
        const auto signal = std::atoi (argv[2]);
        std::signal (signal, CrashHandler::signalHandler);
        std::raise (signal);
    }

    return 0;
}
