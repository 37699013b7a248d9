// What the list model asks of the system: pages, memory handed back, failures on request.
#include "SystemMemory.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__GLIBC__) && defined(__linux__)
#include <cstdio>
#include <cstring>
#include <unistd.h>
#endif

namespace {

// For measuring what each piece below buys: TAMREL_MEMORY_OFF names pieces to leave out, by the
// names the benchmarks' on/off table uses.
bool Off(const char* piece) noexcept {
    const char* off = std::getenv("TAMREL_MEMORY_OFF");
    if (off == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(piece);
    for (const char* at = std::strstr(off, piece); at != nullptr; at = std::strstr(at + 1, piece)) {
        const bool starts = at == off || at[-1] == ',';
        const bool ends = at[length] == '\0' || at[length] == ',';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

const bool heapPagesOff = Off("heap-pages");
const bool prepareOff = Off("prepare-heap");
const bool captionPagesOff = Off("caption-pages");
const bool spacePagesOff = Off("space-pages");
const bool mergeOff = Off("merge");
const bool trimOff = Off("trim");

#if defined(__GLIBC__)
// The C library hands the top of its heap back to the system whenever more than a little of it
// is free; lists built and freed again and again (the intersection's) would then take every page
// anew from the system each time, at a fault a page. Freed memory stays with the program until
// ReturnFreedMemory hands it back, which the window does when the user drops a list.
const bool freedMemoryKept = !Off("trim-threshold") && mallopt(M_TRIM_THRESHOLD, INT_MAX) != 0;

// Setting the above also holds the size from which a block gets a mapping of its own, which the
// library otherwise raises as large blocks are freed, up to 32 MB. Held at 128 KB, every buffer of
// the clipboard's text or of a line would come fresh from the system, at a fault a page; held at
// the top, such buffers reuse the heap's pages, as the library's own raising would have them do.
constexpr int MappedFrom = 32 << 20;
const bool mappedFromSet = !Off("mmap-threshold") && mallopt(M_MMAP_THRESHOLD, MappedFrom) != 0;
#if defined(__linux__)
// PrepareHeap grows the heap through blocks of this size, below the size above.
constexpr std::size_t HeapBlock = std::size_t{16} << 20;
#endif
#endif

// Below this, ZeroedPages takes its memory from the heap.
constexpr std::size_t SmallestPages = std::size_t{2} << 20;

// The bytes of nodes freed since memory was last handed back, and not yet counted as readied.
std::size_t freedNodeBytes = 0;

} // namespace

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
    --allocationsBeforeFailure;
}

namespace {

#if defined(__linux__)
// The system's large pages: two megabytes each, where a page is otherwise four kilobytes. Memory
// asked for in whole large pages is backed by them where the system offers them on request
// (transparent huge pages in "madvise" mode), so that filling in a table of hundreds of megabytes
// takes a few hundred faults instead of tens of thousands.
constexpr std::size_t LargePage = std::size_t{2} << 20;

void* LargePages(std::size_t bytes) {
    // Taken a large page longer than asked for, and cut to start at a large page's border: only
    // whole, aligned large pages can be backed by one.
    const std::size_t mapped = bytes + LargePage;
    void* pages = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(pages);
    const std::uintptr_t aligned = (start + LargePage - 1) & ~(std::uintptr_t{LargePage} - 1);
    if (aligned > start) {
        munmap(pages, aligned - start);
    }
    const std::uintptr_t end = start + mapped;
    if (end > aligned + bytes) {
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    }
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}
#endif

#if defined(__GLIBC__) && defined(__linux__)
// Where the C library's heap begins, from the system's map of the program's memory; 0 when the
// map cannot be read.
std::uintptr_t ReadHeapStart() noexcept {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return 0;
    }
    std::uintptr_t start = 0;
    std::array<char, 512> line{};
    while (start == 0 && std::fgets(line.data(), static_cast<int>(line.size()), maps) != nullptr) {
        if (std::strstr(line.data(), "[heap]") != nullptr) {
            start = static_cast<std::uintptr_t>(std::strtoull(line.data(), nullptr, 16));
        }
    }
    std::fclose(maps);
    return start;
}

// The whole heap, from its start to its top, advised to be backed by large pages or not.
void AdviseHeap(bool large) noexcept {
    static std::uintptr_t start = 0;
    if (start == 0) {
        start = ReadHeapStart();
    }
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (start == 0 || top <= start) {
        return;
    }
    madvise(reinterpret_cast<void*>(start), top - start, large ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
}
#endif

} // namespace

void* ZeroedPages(std::size_t bytes) {
    CheckAllocation();
    if (bytes < SmallestPages) {
        // Less than a large page comes from the heap, where a short run's workspace costs no
        // call to the system.
        void* memory = std::calloc(bytes, 1);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return memory;
    }
#if defined(__linux__)
    if (bytes >= LargePage && bytes % LargePage == 0 && !spacePagesOff) {
        return LargePages(bytes);
    }
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
#elif defined(_WIN32)
    // Committed pages come zeroed. Windows backs memory with large pages only for a program given
    // the right to lock pages in memory, which an ordinary user's program does not have.
    void* pages = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) {
        throw std::bad_alloc();
    }
#else
    void* pages = std::calloc(bytes, 1);
    if (pages == nullptr) {
        throw std::bad_alloc();
    }
#endif
    return pages;
}

void AdviseLargePages(void* memory, std::size_t bytes) noexcept {
#if defined(__linux__)
    if (captionPagesOff) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + LargePage - 1) & ~(std::uintptr_t{LargePage} - 1);
    const std::uintptr_t end = (start + bytes) & ~(std::uintptr_t{LargePage} - 1);
    if (end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#else
    (void)memory;
    (void)bytes;
#endif
}

void NoteFreedNodes(std::size_t bytes) noexcept {
    freedNodeBytes += bytes;
}

std::size_t PrepareHeap(std::size_t bytes) noexcept {
#if defined(__GLIBC__) && defined(__linux__)
    if (prepareOff) {
        return 0;
    }
    if (freedNodeBytes != 0) {
        const std::size_t served = std::min(freedNodeBytes, bytes);
        freedNodeBytes -= served;
        return served;
    }
    // The blocks, taken one after another from the top and freed again, leave a top of the heap
    // that the nodes are then cut from; the heap is advised once they are in it. A gigabyte at a
    // time at most.
    constexpr std::size_t MostBlocks = 64;
    std::array<void*, MostBlocks> blocks{};
    std::size_t count = 0;
    std::size_t readied = 0;
    for (std::size_t covered = 0; covered < bytes && count < MostBlocks; covered += HeapBlock) {
        void* block = std::malloc(HeapBlock);
        if (block == nullptr) {
            break;
        }
        blocks[count++] = block;
        readied += HeapBlock;
    }
    while (count > 0) {
        std::free(blocks[--count]);
    }
    if (readied != 0) {
        AdviseHeapLargePages();
    }
    return readied;
#else
    (void)bytes;
    return 0;
#endif
}

void AdviseHeapLargePages() noexcept {
#if defined(__GLIBC__) && defined(__linux__)
    if (!heapPagesOff) {
        AdviseHeap(true);
    }
#endif
}

void PreparePages(void* pages, std::size_t bytes) noexcept {
    // One write a page: the system zeroes the rest of it as it hands it over. Asked to fill pages
    // in ahead (MADV_POPULATE_WRITE), a virtual machine may still back them only when they are
    // first written, some megabytes at a time, which then holds up the work that uses them.
    constexpr std::size_t Page = 4096;
    auto* bytesOf = static_cast<volatile unsigned char*>(pages);
    for (std::size_t at = 0; at < bytes; at += Page) {
        bytesOf[at] = 0;
    }
}

void ReleasePages(void* pages, std::size_t bytes) noexcept {
    if (pages == nullptr) {
        return;
    }
    if (bytes < SmallestPages) {
        std::free(pages);
        return;
    }
#if defined(__linux__)
    munmap(pages, bytes);
#elif defined(_WIN32)
    (void)bytes;
    VirtualFree(pages, 0, MEM_RELEASE);
#else
    (void)bytes;
    std::free(pages);
#endif
}

void MergeFreedNodes() noexcept {
#if defined(__GLIBC__)
    if (mergeOff) {
        return;
    }
    // A request beyond the small sizes, which the library serves neither from its per-thread cache
    // nor from the quick lists, merges them first.
    // Held through a volatile, so that the compiler does not drop the pair as doing nothing.
    constexpr std::size_t LargeRequest = 4096;
    void* volatile block = std::malloc(LargeRequest);
    std::free(block);
#endif
}

void ReturnFreedMemory() noexcept {
#if defined(__GLIBC__)
    if (!trimOff) {
        malloc_trim(0);
    }
#endif
#if defined(__GLIBC__) && defined(__linux__)
    AdviseHeap(false);
#endif
    freedNodeBytes = 0;
}
