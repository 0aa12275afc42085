/*
 * Routes a broken check to the handler set last or, with none set, to one log line; the handler
 * sits in an atomic, so one thread may set it while another fires it.
 */
#include "platform/Invariant.h"

#include <atomic>

namespace
{
std::atomic<Invariant::Handler> handler { nullptr };
}

void Invariant::setHandler (Handler newHandler) noexcept
{
    handler.store (newHandler);
}

void Invariant::broken (const char* file, int line, const char* condition) noexcept
{
    if (auto* h = handler.load())
    {
        h (file, line, condition);
        return;
    }

    juce::Logger::writeToLog (juce::String ("Broken invariant at ") + juce::File::createFileWithoutCheckingPath (file).getFileName()
                              + ":" + juce::String (line) + ": " + condition);
}
