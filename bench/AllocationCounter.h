#pragma once

/** Heap allocations (operator new) of the whole process so far: a benchmark linking
    AllocationCounter.cpp can show that a hot path makes none. */
long allocationCount() noexcept;
