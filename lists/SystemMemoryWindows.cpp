// What the list model asks of Windows. Its heap merges freed blocks and hands back what it frees by
// itself, and it backs memory with large pages only for a program given the right to lock pages in
// memory, which an ordinary user's program does not have: the heap's pieces do nothing here.
#include "SystemMemory.h"
#include "SystemPages.h"

#include <windows.h>

void* SystemPages(std::size_t bytes) noexcept {
    // Committed pages come zeroed.
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void* SystemLargePages(std::size_t bytes) noexcept {
    return SystemPages(bytes);
}

void FreeSystemPages(void* pages, std::size_t) noexcept {
    VirtualFree(pages, 0, MEM_RELEASE);
}

std::size_t PrepareHeap(std::size_t) noexcept {
    return 0;
}

void NoteFreedNodes(std::size_t) noexcept {}

void MergeFreedNodes() noexcept {}

void ReturnFreedMemory() noexcept {}
