#pragma once

#include "audio/LevelTargets.h"
#include "audio/SnapshotExchange.h"

/** The level words the audio callback may raise, republished before any meter dies.
    Each word learns whether a set the callback may still read names it, so that its
    meter can check at its end that no block reaches it any more.
*/
class LevelTargetExchange final
{
public:
    LevelTargetExchange() = default;

    /** Makes the set current; returns once no block can reach the previous one. [message thread] */
    void publish (const LevelTargets& targets)
    {
        mark (targets, true);
        exchange.publish (targets);
        mark (published, false);
        published = targets;
    }

    /** Publishes an empty set. */
    void clear() { publish (LevelTargets {}); }

    /** Keeps the current set alive for the life of the scope. [audio thread] */
    class ReadScope final
    {
    public:
        explicit ReadScope (LevelTargetExchange& owner) noexcept
            : scope (owner.exchange)
        {
        }

        const LevelTargets& get() const noexcept { return scope.get(); }

    private:
        SnapshotExchange<LevelTargets>::ReadScope scope;

        JUCE_DECLARE_NON_COPYABLE (ReadScope)
    };

private:
    static void mark (const LevelTargets& targets, bool named) noexcept
    {
        for (int i = 0; i < targets.numStrips; ++i)
            targets.strips[(size_t) i]->notePublished (named);

        for (int i = 0; i < targets.numTrackItems; ++i)
            targets.trackItems[(size_t) i]->notePublished (named);

        if (targets.output != nullptr)
            targets.output->notePublished (named);
    }

    SnapshotExchange<LevelTargets> exchange;
    // The words of the current set; never touched at the end, when its meters are gone.
    LevelTargets published;

    JUCE_DECLARE_NON_COPYABLE (LevelTargetExchange)
};
