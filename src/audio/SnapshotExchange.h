#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <thread>

/** Hands plain data from the message thread to the audio callback without locks
    on the audio side.

    The message thread publishes a new snapshot before it destroys anything the old
    one names: publish() swaps the pointer and then waits while the running block
    still holds the old snapshot. The audio thread announces the snapshot it uses in
    a hazard slot and re-checks it; it never waits. One audio thread reads at a time,
    as with one open device.
*/
template <typename Snapshot>
class SnapshotExchange final
{
public:
    SnapshotExchange()
        : owned (std::make_unique<Snapshot>())
    {
        current.store (owned.get());
    }

    ~SnapshotExchange()
    {
        // A block may still run if audio was not stopped first; wait it out.
        current.store (&fallback());
        waitWhileInUse (owned.get());
    }

    /** Makes the snapshot current; returns once no block can reach the previous one. [message thread] */
    void publish (const Snapshot& snapshot)
    {
        auto next = std::make_unique<Snapshot> (snapshot);
        current.store (next.get());
        waitWhileInUse (owned.get());
        owned = std::move (next);
    }

    /** Publishes a default snapshot. */
    void clear() { publish (Snapshot {}); }

    /** Keeps the current snapshot alive for the life of the scope. [audio thread] */
    class ReadScope final
    {
    public:
        explicit ReadScope (SnapshotExchange& exchange) noexcept
            : owner (exchange)
        {
            auto* candidate = owner.current.load();

            for (;;)
            {
                owner.inUse.store (candidate);
                auto* confirmed = owner.current.load();

                if (confirmed == candidate)
                    break;

                candidate = confirmed;
            }

            snapshot = candidate;
        }

        ~ReadScope() noexcept { owner.inUse.store (nullptr); }

        const Snapshot& get() const noexcept { return *snapshot; }

    private:
        SnapshotExchange& owner;
        const Snapshot* snapshot = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ReadScope)
    };

private:
    static const Snapshot& fallback()
    {
        static const Snapshot none {};
        return none;
    }

    void waitWhileInUse (const Snapshot* old) const noexcept
    {
        // Sequentially consistent: a block whose announcement comes before the swap
        // is seen here; one whose re-check comes after the swap takes the new one.
        while (inUse.load() == old)
            std::this_thread::yield();
    }

    std::atomic<const Snapshot*> current { nullptr };
    std::atomic<const Snapshot*> inUse { nullptr };
    std::unique_ptr<Snapshot> owned;

    JUCE_DECLARE_NON_COPYABLE (SnapshotExchange)
};
