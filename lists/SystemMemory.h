#pragma once

#include <cstddef>

// The little the list model asks of the system beyond the C++ library, in one place: whole pages
// of zeroed memory for large tables, a hint to load memory ahead of use, and handing freed memory
// back. Each has a plain fallback where the system offers nothing better.

// Zeroed memory of bytes bytes, its pages filled in at once where the system can: touched one by
// one, each fresh page would cost a fault of its own. Throws std::bad_alloc when none is left.
void* ZeroedPages(std::size_t bytes);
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

// Hands the memory that the C library's allocator keeps after a large free back to the system.
// Freed list nodes otherwise stay with the process: two lists of ten million elements would keep
// some 600 MB after both are cleared. Does nothing where the C library offers no such call.
void ReturnFreedMemory() noexcept;
