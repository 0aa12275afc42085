#pragma once

#include <juce_core/juce_core.h>

/** Checks that stay on where jassert is compiled out (every build but a debug one),
    for faults that would otherwise corrupt memory unseen. A broken one is written
    to the log; the tests make it fail the test that broke it.
*/
namespace Invariant
{
using Handler = void (*) (const char* file, int line, const char* condition);

/** Replaces what a broken check does; nullptr restores the log line. */
void setHandler (Handler handler) noexcept;

void broken (const char* file, int line, const char* condition) noexcept;
} // namespace Invariant

#define CORVANE_INVARIANT(condition)                        \
    JUCE_BLOCK_WITH_FORCED_SEMICOLON (if (! (condition)) {  \
        jassertfalse;                                       \
        Invariant::broken (__FILE__, __LINE__, #condition); \
    })
