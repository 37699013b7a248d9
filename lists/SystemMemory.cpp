#include "SystemMemory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#elif defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t NoFailure = static_cast<std::size_t>(-1);
std::size_t allocationsBeforeFailure = NoFailure;

} // namespace

void FailAllocationAfter(std::size_t successes) noexcept {
    allocationsBeforeFailure = successes;
}

void StopFailingAllocations() noexcept {
    allocationsBeforeFailure = NoFailure;
}

void CheckAllocation() {
    if (allocationsBeforeFailure == NoFailure) {
        return;
    }
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = NoFailure;
        throw std::bad_alloc();
    }
    --allocationsBeforeFailure;
}

void* ZeroedPages(std::size_t bytes) {
    CheckAllocation();
#if defined(__linux__)
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
#elif defined(_WIN32)
    // Committed pages come zeroed.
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

void ReturnFreedMemory() noexcept {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
