/*
 * Writes a file through a temporary sibling and a rename, then flushes the folder. Every step's
 * failure becomes a message of the form "step: system error", and the first such message is kept.
 * A failure before the rename unlinks the temporary file. The empty string stands for success
 * throughout.
 */
#include "platform/AtomicFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String describe (const char* step, int error)
{
    return juce::String (step) + ": " + juce::String::fromUTF8 (std::strerror (error));
}

// Loops because write() may take only part of the buffer. EINTR retries the same remainder, and
// each partial write moves the pointer and shrinks the count by what was taken.
juce::String writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        // A write of nothing is a full disk by another name.
        if (written <= 0)
            return describe ("write", written == 0 ? ENOSPC : errno);

        data += written;
        size -= (size_t) written;
    }

    return {};
}

// Flushing the directory makes the rename itself durable, not just the file's contents.
juce::String syncFolder (const juce::File& folder)
{
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return describe ("open folder", errno);

    const auto synced = ::fsync (fd) == 0 ? juce::String() : describe ("flush folder", errno);
    ::close (fd);
    return synced;
}
} // namespace

juce::String AtomicFileWrite::write (const juce::File& target, const juce::MemoryBlock& bytes)
{
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the target in one step; mkostemp fills in the six X characters.
    auto pattern = (target.getFullPathName() + ".tmp-XXXXXX").toStdString();

    // mkostemp creates the file 0600 before anything is written to it.
    const auto fd = ::mkostemp (pattern.data(), O_CLOEXEC);

    if (fd < 0)
        return describe ("create", errno);

    auto problem = writeAll (fd, static_cast<const char*> (bytes.getData()), bytes.getSize());

    if (problem.isEmpty() && ::fsync (fd) != 0)
        problem = describe ("flush", errno);

    if (problem.isEmpty())
    {
        struct stat written
        {
        };

        // Comparing the on-disk size to the block's size catches a file that came out shorter than
        // asked, even when every write reported success.
        if (::fstat (fd, &written) != 0)
            problem = describe ("read back", errno);
        else if ((size_t) written.st_size != bytes.getSize())
            problem = "read back: " + juce::String ((juce::int64) written.st_size) + " of " + juce::String ((juce::int64) bytes.getSize()) + " bytes on disk";
    }

    // A close error counts only when nothing failed earlier, so the first cause is the one
    // reported.
    if (::close (fd) != 0 && problem.isEmpty())
        problem = describe ("close", errno);

    if (problem.isEmpty() && ::rename (pattern.c_str(), target.getFullPathName().toRawUTF8()) != 0)
        problem = describe ("rename", errno);

    // The unlink also covers a failed rename, whose temporary file would otherwise stay behind.
    if (problem.isNotEmpty())
    {
        ::unlink (pattern.c_str());
        return problem;
    }

    // Once the rename succeeds, the folder flush's outcome is the result.
    return syncFolder (target.getParentDirectory());
}

bool AtomicFileWrite::makePrivate (const juce::File& file)
{
    // Sets owner read and write only (0600), dropping every group and other bit.
    return ::chmod (file.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR) == 0;
}
