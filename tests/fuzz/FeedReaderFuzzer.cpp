// Arbitrary bytes as an update feed: reading never crashes or hangs, and a version
// found comes from the feed's own text.

#include "app/UpdateChecker.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto newest = UpdateChecker::parseAppcast (juce::MemoryBlock (data, size));

    if ((size_t) newest.version.getNumBytesAsUTF8() > size)
        __builtin_trap();

    return 0;
}
