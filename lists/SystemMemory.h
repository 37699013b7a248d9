#pragma once

#include "AllocationFailure.h"

#include <cstddef>

// What the list model asks of the system and of the C library beyond the C++ library. The common
// part is in SystemMemory.cpp; each system has a file of its own: SystemMemoryGlibc.cpp (Linux with
// the GNU C library) and SystemMemoryWindows.cpp. Each piece below is kept because it measurably
// pays (bash bench/memory-pieces.sh sets each against the benchmarks with it left out; the table
// is in bench/results/memory-pieces/). What each assumes of the system, and the test that checks
// it, is named with it.

// Zeroed memory of bytes bytes, for the intersection's tables and working arrays. Less than two
// megabytes comes from the heap, so that a short run costs no call to the system; more, as pages
// of the system's that it fills in when first touched, or ahead of that through PreparePages, and
// a whole number of two-megabyte pages as large pages where the system offers them: the longest
// pause of the window while it works on lists of 10^7 elements is about half as long so, and the
// intersection itself a little shorter (bench/results/memory-pieces/).
// Throws std::bad_alloc when none is left.
void* ZeroedPages(std::size_t bytes);
// Frees what ZeroedPages gave, with the size it was asked for.
void ReleasePages(void* pages, std::size_t bytes) noexcept;
// Fills in the pages of [pages, pages + bytes) at once: touched one by one as a table is used,
// each fresh page would cost a fault of its own in the middle of the work. Large tables are
// prepared a part at a time.
void PreparePages(void* pages, std::size_t bytes) noexcept;

// A buffer for text written from its start, such as a line's digits: bytes of memory, not zeroed,
// given back by ReleaseLargeBuffer with the same size. From LargeBufferBytes(1 MB) on, it is a
// whole number of two-megabyte pages that the system backs with large pages where it offers them
// on request (transparent huge pages in "madvise" mode on Linux): seventy megabytes of a line then
// take some thirty-five faults as they are written instead of eighteen thousand. A paste of 10^7
// elements is some 0.03 s faster so, less than one table's runs spread but in every table the same
// way (bench/results/memory-pieces/). Windows gives large pages only to programs with the right
// to lock pages in memory: there it is plain committed memory. Throws std::bad_alloc when none is
// left.
void* LargeBuffer(std::size_t bytes);
void ReleaseLargeBuffer(void* buffer, std::size_t bytes) noexcept;
// The size to ask LargeBuffer for, for at least bytes.
std::size_t LargeBufferBytes(std::size_t bytes) noexcept;

// Starts loading the memory at address, which is about to be written.
inline void PrefetchForWrite(const void* address) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

// Readies the heap for about bytes of small allocations made one after another, a list's nodes.
// Returns the bytes readied: 0 where nothing is readied (on Windows, always).
//
// With glibc: the heap grows by that much at once (blocks of 16 MB taken from its top and freed
// again, below the size from which a block gets a mapping of its own), and the whole heap is
// advised to be backed by large pages until ReturnFreedMemory: ten million nodes then take a few
// hundred faults instead of some eighty thousand. Nodes freed since memory was last handed back
// wait in the C library's free lists and serve the next nodes first, at no fault; while some wait
// (NoteFreedNodes), it counts them as readied instead of growing the heap. The size from which a
// block gets a mapping of its own is held at 32 MB from the start for it.
// Assumes: a block below that size comes from the top of the heap, free room at the top stays
// there until ReturnFreedMemory once the threshold for handing it back is held at its highest, and
// the heap is the mapping the system names "[heap]", ending at sbrk(0). Checked by
// SystemMemoryTest.CountsFreedNodesFirst and
// SystemMemoryTest.TheWholeHeapIsAdvisedWhileListsAreBuilt.
std::size_t PrepareHeap(std::size_t bytes) noexcept;
// Tells PrepareHeap of bytes of nodes freed.
void NoteFreedNodes(std::size_t bytes) noexcept;

// Merges the small blocks freed since the last merge, the nodes among them, into the heap's free
// memory. glibc keeps them in quick lists and merges them all at the next request for a larger
// block, whatever made it: millions of them would hold that request, the painting of a window,
// say, for longer than the window may pause. Merged after each part freed, they cost a few
// milliseconds each time. Does nothing on Windows.
// Assumes: a request of 4 KB, which neither the per-thread cache nor the quick lists serve,
// merges them first. Checked by SystemMemoryTest.MergingEmptiesTheQuickLists.
void MergeFreedNodes() noexcept;

// Hands the memory that the C library keeps after a free back to the system, and takes back the
// heap's advice for large pages, so that the system does not gather the few pages left in use
// into large ones while the window rests. Freed list nodes otherwise stay with the process: two
// lists of ten million elements would keep some 1.5 GB after both are cleared. Does nothing on
// Windows, whose heap hands back what it frees by itself.
// Assumes: malloc_trim hands back free pages inside the heap as well as at its top (glibc 2.8 and
// later). Checked by the responsiveness benchmark's memory after the clears.
void ReturnFreedMemory() noexcept;
