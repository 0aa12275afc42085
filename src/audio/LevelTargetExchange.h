#pragma once

#include "audio/LevelTargets.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** Hands the level targets to the audio callback without locks on the audio side.

    The message thread publishes a new set before it destroys any meter of the old
    one: publish() swaps the pointer and then waits while the running block still
    holds the old set, so a block never raises a word that is being destroyed.
    The audio thread announces the set it uses in a hazard slot and re-checks it;
    it never waits. One audio thread reads at a time, as with one open device.
*/
class LevelTargetExchange final
{
public:
    LevelTargetExchange();
    ~LevelTargetExchange();

    /** Makes targets current; returns once no block can reach the previous set. [message thread] */
    void publish (const LevelTargets& targets);

    /** Publishes an empty set: call before destroying meters that the current set names. */
    void clear() { publish (LevelTargets {}); }

    /** Keeps the current set alive for the life of the scope. [audio thread] */
    class ReadScope final
    {
    public:
        explicit ReadScope (LevelTargetExchange& exchange) noexcept;
        ~ReadScope() noexcept;

        const LevelTargets& get() const noexcept { return *targets; }

    private:
        LevelTargetExchange& owner;
        const LevelTargets* targets;

        JUCE_DECLARE_NON_COPYABLE (ReadScope)
    };

private:
    void waitWhileInUse (const LevelTargets* old) const noexcept;

    std::atomic<const LevelTargets*> current { nullptr };
    std::atomic<const LevelTargets*> inUse { nullptr };
    std::unique_ptr<LevelTargets> owned;

    JUCE_DECLARE_NON_COPYABLE (LevelTargetExchange)
};
