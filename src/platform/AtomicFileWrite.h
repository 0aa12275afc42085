#pragma once

#include <juce_core/juce_core.h>

/** Replaces a file with new bytes so that a reader finds either the old file or the
    whole new one: a private temporary file beside it (mode 0600 from its first byte),
    every write and the flush checked, its size read back, and only then the rename
    and the folder's flush. A short write (a full disk) is a failure, not a save.
    [any thread]
*/
class AtomicFileWrite final
{
public:
    /** Empty when the bytes are on disk under `target`; else why not. The old file is
        untouched on failure, and no temporary file is left behind. */
    static juce::String write (const juce::File& target, const juce::MemoryBlock& bytes);

    /** Makes an existing file private to its owner (0600); false when it could not. */
    static bool makePrivate (const juce::File& file);

private:
    AtomicFileWrite() = delete;
};
