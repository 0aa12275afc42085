/*
 * Replaces global scalar operator new and delete so that every new in the process bumps one atomic
 * counter, which allocationCount reads.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> allocations { 0 };

long allocationCount() noexcept
{
    return allocations.load();
}

void* operator new (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);

    // A zero-byte request still gets a distinct, non-null block.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
