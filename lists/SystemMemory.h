#pragma once

#include <cstddef>

// The little the list model asks of the system beyond the C++ library, in one place: whole pages
// of zeroed memory for large tables, a hint to load memory ahead of use, handing freed memory
// back, and failing an allocation on request. Each has a plain fallback where the system offers
// nothing better.

// Zeroed memory of bytes bytes. The pages are the system's to fill in when first touched, or
// ahead of that through PreparePages; a whole number of two-megabyte pages is backed by large
// pages where the system offers them. Throws std::bad_alloc when none is left.
void* ZeroedPages(std::size_t bytes);
// Fills in the pages of [pages, pages + bytes) at once where the system can: touched one by one,
// each fresh page would cost a fault of its own. Large tables are prepared a part at a time.
void PreparePages(void* pages, std::size_t bytes) noexcept;
// Asks that the whole two-megabyte pages within [memory, memory + bytes), memory the program has
// but has not yet written, be backed by large pages where the system offers them: a buffer of
// hundreds of megabytes then takes a few hundred faults as it is filled instead of tens of
// thousands. Does nothing elsewhere.
void AdviseLargePages(void* memory, std::size_t bytes) noexcept;
// Readies the C library's heap for about bytes of small allocations made one after another, a
// list's nodes: the heap grows by that much at once, with its whole two-megabyte pages backed by
// large pages where the system offers them, so that ten million nodes take a few hundred faults
// instead of some eighty thousand. Only address space is taken, and pages are filled in as the
// nodes use them; but the heap's own records, written every sixteen megabytes, fill in a large
// page each, so no more is readied than will be used. The room within the heap, from which the
// nodes are cut first, is advised so too (AdviseHeapLargePages). Returns the bytes readied: 0 where
// the system offers no large pages on request, or the heap could not grow.
//
// Nodes freed since memory was last handed back (ReturnFreedMemory) wait in the C library's quick
// lists and serve the next nodes first, at no fault; the heap cannot grow without first merging
// them all, which costs more than the faults it saves. While some wait, it does not grow: it
// counts them as readied instead.
std::size_t PrepareHeap(std::size_t bytes) noexcept;
// Asks that the C library's heap, all of it, be backed by large pages where the system offers them,
// until ReturnFreedMemory. Most of the room within the heap is memory freed and handed back before;
// filled in again a small page at a time, by a list's nodes or the text of a paste, each of its
// pages would cost a fault of its own, and on a virtual machine a fault can cost tens of
// microseconds. Once memory is handed back, the advice is taken back too, so that the system does
// not gather the few pages left in use into large ones while the window rests. Does nothing
// elsewhere.
void AdviseHeapLargePages() noexcept;
// Tells PrepareHeap of bytes of nodes freed.
void NoteFreedNodes(std::size_t bytes) noexcept;
// Merges the small blocks freed since the last merge, the nodes among them, into the heap's free
// memory, where later nodes are cut from it as before. The C library keeps them in quick lists
// and merges them all at the next request for a larger block, whatever made it: millions of them
// would hold that request, the painting of a window, say, for a tenth of a second. Merged after
// each part freed, they cost a few milliseconds each time. Does nothing elsewhere.
void MergeFreedNodes() noexcept;
// Frees what ZeroedPages gave, with the size it was asked for.
void ReleasePages(void* pages, std::size_t bytes) noexcept;

// Starts loading the memory at address, which is about to be written.
inline void PrefetchForWrite(const void* address) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

// Hands the memory that the C library's allocator keeps after a free back to the system. Freed
// list nodes otherwise stay with the process, for the next ones: two lists of ten million elements
// would keep some 600 MB after both are cleared. The heap's advice for large pages (PrepareHeap) is
// taken back with it. Does nothing where the C library offers no such call.
void ReturnFreedMemory() noexcept;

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
