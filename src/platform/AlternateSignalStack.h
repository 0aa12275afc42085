#pragma once

#include <cstddef>
#include <memory>

/** An alternate signal stack for the thread that makes it, switched off before it
    is freed, so that a signal handler (the crash handler's) still runs when the
    thread's own stack overflowed.
*/
class AlternateSignalStack final
{
public:
    AlternateSignalStack();
    ~AlternateSignalStack();

    /** Gives the calling thread one for the rest of its life. */
    static void prepareThisThread();

    /** Room for a backtrace and the crash log's writing, well above the minimum. */
    static constexpr std::size_t size = 128 * 1024;

private:
    std::unique_ptr<char[]> memory { new char[size] };
    bool active = false;

    AlternateSignalStack (const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator= (const AlternateSignalStack&) = delete;
};
