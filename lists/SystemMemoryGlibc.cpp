// What the list model asks of Linux and the GNU C library.
#include "SystemMemory.h"
#include "SystemPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const bool prepareOff = MemoryPieceOff("prepare-heap");
const bool heapPagesOff = MemoryPieceOff("heap-pages");
const bool mergeOff = MemoryPieceOff("merge");
const bool trimOff = MemoryPieceOff("trim");

// PrepareHeap's room rests on two of glibc's thresholds, set with it and left out with it: they
// are no pieces of their own, since without either the room is gone and the heap's advice covers
// nothing the nodes are cut from (the heap grown later is a mapping of its own, not advised).
// - The size from which a block gets a mapping of its own, held at the top of glibc's range from
//   the start: PrepareHeap's blocks, below it, then come from the top of the heap, which the nodes
//   are cut from (glibc starts at 128 KB and raises it only as large blocks are freed).
// - Free memory at the top of the heap stays with the program until ReturnFreedMemory hands it
//   back: glibc otherwise gives back the top whenever more than 128 KB of it is free, PrepareHeap's
//   blocks the moment they are freed.
// SystemMemoryTest.CountsFreedNodesFirst checks that the room is kept, and
// TheWholeHeapIsAdvisedWhileListsAreBuilt that it is advised.
constexpr int MappedFrom = 32 << 20;
const bool mappedFromSet = !prepareOff && mallopt(M_MMAP_THRESHOLD, MappedFrom) != 0;
const bool topKept = !prepareOff && mallopt(M_TRIM_THRESHOLD, INT_MAX) != 0;

// PrepareHeap grows the heap through blocks of this size, below the size above.
constexpr std::size_t HeapBlock = std::size_t{16} << 20;

// The bytes of nodes freed since memory was last handed back, and not yet counted as readied.
std::size_t freedNodeBytes = 0;

// Where the heap begins, from the system's map of the program's memory; 0 when the map cannot be
// read.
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

// The whole heap, from its start to its top, advised to be backed by large pages or not: most of
// the room within it is memory freed and handed back before, and filled in again a small page at
// a time, by a list's nodes or a paste's text, each page would cost a fault of its own.
void AdviseHeap(bool large) noexcept {
    if (heapPagesOff) {
        return;
    }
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

} // namespace

void* SystemPages(std::size_t bytes) noexcept {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void* SystemLargePages(std::size_t bytes) noexcept {
    // Taken a large page longer than asked for, and cut to start at a large page's border: only
    // whole, aligned large pages can be backed by one.
    constexpr std::size_t LargePage = std::size_t{2} << 20;
    const std::size_t mapped = bytes + LargePage;
    void* pages = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        return nullptr;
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

void FreeSystemPages(void* pages, std::size_t bytes) noexcept {
    munmap(pages, bytes);
}

void NoteFreedNodes(std::size_t bytes) noexcept {
    freedNodeBytes += bytes;
}

std::size_t PrepareHeap(std::size_t bytes) noexcept {
    if (prepareOff) {
        return 0;
    }
    if (freedNodeBytes != 0) {
        const std::size_t served = std::min(freedNodeBytes, bytes);
        freedNodeBytes -= served;
        return served;
    }
    // The blocks, taken one after another from the top and freed again, leave a top of the heap
    // that the nodes are then cut from. A gigabyte at a time at most.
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
        AdviseHeap(true);
    }
    return readied;
}

void MergeFreedNodes() noexcept {
    if (mergeOff) {
        return;
    }
    // Held through a volatile, so that the compiler does not drop the pair as doing nothing.
    constexpr std::size_t LargeRequest = 4096;
    void* volatile block = std::malloc(LargeRequest);
    std::free(block);
}

void ReturnFreedMemory() noexcept {
    if (!trimOff) {
        malloc_trim(0);
    }
    AdviseHeap(false);
    freedNodeBytes = 0;
}
