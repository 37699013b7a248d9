// Allocations that fail on request.
#include "AllocationFailure.h"

#include <new>

// Sets, clears and counts down one shared counter, which CheckAllocation tests inline before it
// calls in here.
void FailAllocationAfter(std::size_t successes) noexcept {
    allocationsBeforeFailure = successes;
}

void StopFailingAllocations() noexcept {
    allocationsBeforeFailure = NoAllocationFailure;
}

void CountAllocationTowardsFailure() {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = NoAllocationFailure;
        throw std::bad_alloc();
    }
    // After FailAllocationAfter(2), two calls count down to 0 and the third throws.
    --allocationsBeforeFailure;
}
