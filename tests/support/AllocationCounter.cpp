#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Per thread: the framework's own threads allocate at times of their choosing.
static thread_local long allocations = 0;

long allocationCount() noexcept
{
    return allocations;
}

void* operator new (std::size_t size)
{
    ++allocations;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

// Every other form, so that no block is taken by one allocator and given back to
// another (the sanitizers' own operators would otherwise pair with these).
void* operator new[] (std::size_t size) { return operator new (size); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
