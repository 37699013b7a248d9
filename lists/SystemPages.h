#pragma once

#include <cstddef>

// The system's own pages, which each system's file of the memory layer provides: zeroed memory
// of bytes bytes, or null when none is left, and freeing it again.
void* SystemPages(std::size_t bytes) noexcept;
// The same for bytes, a whole number of two-megabyte pages, backed by large pages where the system
// offers them on request.
void* SystemLargePages(std::size_t bytes) noexcept;
void FreeSystemPages(void* pages, std::size_t bytes) noexcept;
