#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/** Writes files on a thread of its own, one after the other in the order they were
    asked for, so that a slow or full disk never holds up the window, the meters or
    remote answers. Each write is an AtomicFileWrite.
*/
class FileWriterThread final
{
public:
    FileWriterThread();
    /** Finishes every write already asked for: nothing queued is lost. */
    ~FileWriterThread();

    /** Empty when written; else why not. */
    using Done = std::function<void (const juce::String& problem)>;

    /** [message thread] Queues the bytes; `done` is called on the message thread once
        they are written or have failed, unless this writer is gone by then. */
    void write (const juce::File& target, juce::MemoryBlock bytes, Done done);

    /** [message thread] Writes after everything queued before it and waits for the
        outcome; `done` of this write is not posted. */
    juce::String writeAndWait (const juce::File& target, juce::MemoryBlock bytes);

private:
    struct Job
    {
        juce::File target;
        juce::MemoryBlock bytes;
        Done done;
        std::shared_ptr<juce::String> outcome;
    };

    void run();

    std::mutex lock;
    std::condition_variable wake, finished;
    std::deque<Job> queue;
    bool stopping = false;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (FileWriterThread)
};
