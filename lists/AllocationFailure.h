#pragma once

#include <cstddef>

// Running out of memory on request, so that what a program does then can be tried: the list
// model's allocations (nodes, tables, working arrays) and the window's large ones ask
// CheckAllocation first. After FailAllocationAfter(n), n more of them succeed and the next one
// throws std::bad_alloc, once; then they succeed again.
void FailAllocationAfter(std::size_t successes) noexcept;
void StopFailingAllocations() noexcept;

// How many allocations are to succeed before one fails; all of them when no failure is asked for.
inline constexpr std::size_t NoAllocationFailure = static_cast<std::size_t>(-1);
inline std::size_t allocationsBeforeFailure = NoAllocationFailure;
void CountAllocationTowardsFailure();

// Inline: it is asked before every node a list makes, millions in a row.
inline void CheckAllocation() {
    if (allocationsBeforeFailure != NoAllocationFailure) {
        CountAllocationTowardsFailure();
    }
}
