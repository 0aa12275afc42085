#include "audio/LevelTargetExchange.h"

#include <thread>

namespace
{
const LevelTargets noTargets {};
}

LevelTargetExchange::LevelTargetExchange()
    : owned (std::make_unique<LevelTargets>())
{
    current.store (owned.get());
}

LevelTargetExchange::~LevelTargetExchange()
{
    // A block may still run if audio was not stopped first; wait it out.
    current.store (&noTargets);
    waitWhileInUse (owned.get());
}

void LevelTargetExchange::publish (const LevelTargets& targets)
{
    auto next = std::make_unique<LevelTargets> (targets);
    current.store (next.get());
    waitWhileInUse (owned.get());
    owned = std::move (next);
}

void LevelTargetExchange::waitWhileInUse (const LevelTargets* old) const noexcept
{
    // Sequentially consistent: a block whose announcement comes before the swap
    // is seen here; one whose re-check comes after the swap takes the new set.
    while (inUse.load() == old)
        std::this_thread::yield();
}

LevelTargetExchange::ReadScope::ReadScope (LevelTargetExchange& exchange) noexcept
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

    targets = candidate;
}

LevelTargetExchange::ReadScope::~ReadScope() noexcept
{
    owner.inUse.store (nullptr);
}
