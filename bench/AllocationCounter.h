#pragma once

/** Heap allocations (operator new) made so far by the calling thread: a benchmark
    linking AllocationCounter.cpp can show that a hot path makes none. */
long allocationCount() noexcept;
