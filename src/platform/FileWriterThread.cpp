/*
 * Runs a single worker thread over a mutex-guarded queue. write() and writeAndWait() append jobs
 * and signal wake. The worker writes each job with the lock released, pops it, fills in its
 * outcome and signals finished. A job's callback is posted to the message thread and guarded by
 * the shared alive flag, which the destructor clears.
 */
#include "platform/FileWriterThread.h"

#include "platform/AtomicFileWrite.h"

FileWriterThread::FileWriterThread()
    : worker ([this]
              { run(); })
{
}

// Setting stopping does not discard jobs: the worker returns only once the queue is empty, so the
// join waits for every queued write. Callbacks posted after alive is cleared are dropped.
FileWriterThread::~FileWriterThread()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
        *alive = false;
    }

    wake.notify_all();
    worker.join();
}

void FileWriterThread::write (const juce::File& target, juce::MemoryBlock bytes, Done done)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        queue.push_back ({ target, std::move (bytes), std::move (done), nullptr });
    }

    wake.notify_one();
}

juce::String FileWriterThread::writeAndWait (const juce::File& target, juce::MemoryBlock bytes)
{
    // The shared outcome pointer identifies this job in the queue; it stays there until the worker
    // has written it and stored the result.
    auto outcome = std::make_shared<juce::String>();
    std::unique_lock<std::mutex> guard (lock);
    queue.push_back ({ target, std::move (bytes), {}, outcome });
    wake.notify_one();

    // The job leaves the queue only once written; its outcome is then set.
    finished.wait (guard, [this, &outcome]
                   { return std::none_of (queue.begin(), queue.end(), [&outcome] (const Job& job)
                                          { return job.outcome == outcome; }); });
    return *outcome;
}

void FileWriterThread::run()
{
    std::unique_lock<std::mutex> guard (lock);

    for (;;)
    {
        wake.wait (guard, [this]
                   { return stopping || ! queue.empty(); });

        // With the wait satisfied, an empty queue can only mean stopping was set, so the thread
        // ends only after draining.
        if (queue.empty())
            return;

        // The job stays at the front while it is written, so a waiter sees it as pending.
        auto& job = queue.front();
        // Copies taken under the lock let the write run unlocked while callers keep queueing.
        const auto target = job.target;
        const auto bytes = job.bytes;
        guard.unlock();
        const auto problem = AtomicFileWrite::write (target, bytes);
        guard.lock();

        auto done = std::move (queue.front());
        queue.pop_front();

        if (done.outcome != nullptr)
            *done.outcome = problem;

        finished.notify_all();

        // The callback runs later on the message thread and checks alive first, so a destroyed
        // writer's callbacks are skipped.
        if (done.done != nullptr)
            juce::MessageManager::callAsync ([alive = alive, callback = std::move (done.done), problem]
                                             {
                                                 if (*alive)
                                                     callback (problem); });
    }
}
