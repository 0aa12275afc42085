#pragma once

/** Heap allocations (operator new) made so far by the calling thread: a test or a
    benchmark linking AllocationCounter.cpp can show that a hot path makes none.
    Linking it replaces the global operator new and delete of the whole program. */
long allocationCount() noexcept;
