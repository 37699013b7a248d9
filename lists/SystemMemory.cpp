// What the list model asks of the system, the part that is the same everywhere.
#include "SystemMemory.h"

#include "SystemPages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

bool MemoryPieceOff([[maybe_unused]] const char* piece) noexcept {
#ifdef TAMREL_MEMORY_SWITCHES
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
#endif
    return false;
}

namespace {

// Large pages for the intersection's workspace, and for the lines' digits.
const bool spacePagesOff = MemoryPieceOff("space-pages");
const bool linePagesOff = MemoryPieceOff("line-pages");

// Below this, ZeroedPages takes its memory from the heap.
constexpr std::size_t SmallestPages = std::size_t{2} << 20;

// Below this, LargeBuffer takes its memory from the heap; from it on, in whole large pages.
constexpr std::size_t SmallestLargeBuffer = std::size_t{1} << 20;
constexpr std::size_t LargePage = std::size_t{2} << 20;

// Frees memory that came from the heap when it was smaller than smallest, and the system's pages
// otherwise.
void FreeBySize(void* memory, std::size_t bytes, std::size_t smallest) noexcept {
    if (memory == nullptr) {
        return;
    }
    if (bytes < smallest) {
        std::free(memory);
    } else {
        FreeSystemPages(memory, bytes);
    }
}

} // namespace

void* ZeroedPages(std::size_t bytes) {
    CheckAllocation();
    if (bytes < SmallestPages) {
        void* memory = std::calloc(bytes, 1);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return memory;
    }
    // A whole number of large pages is backed by them: a table of hundreds of megabytes then takes
    // a few hundred faults as it is prepared instead of tens of thousands.
    void* pages =
        bytes % LargePage == 0 && !spacePagesOff ? SystemLargePages(bytes) : SystemPages(bytes);
    if (pages == nullptr) {
        throw std::bad_alloc();
    }
    return pages;
}

void ReleasePages(void* pages, std::size_t bytes) noexcept {
    FreeBySize(pages, bytes, SmallestPages);
}

std::size_t LargeBufferBytes(std::size_t bytes) noexcept {
    if (bytes < SmallestLargeBuffer) {
        return bytes;
    }
    return (bytes + LargePage - 1) / LargePage * LargePage;
}

void* LargeBuffer(std::size_t bytes) {
    void* buffer = bytes < SmallestLargeBuffer ? std::malloc(std::max<std::size_t>(bytes, 1))
                   : linePagesOff              ? SystemPages(LargeBufferBytes(bytes))
                                               : SystemLargePages(LargeBufferBytes(bytes));
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    return buffer;
}

void ReleaseLargeBuffer(void* buffer, std::size_t bytes) noexcept {
    FreeBySize(buffer, LargeBufferBytes(bytes), SmallestLargeBuffer);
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
