#pragma once

#include <cstddef>

// The system's own pages, which each system's file of the memory layer provides: zeroed memory
// of bytes bytes, or null when none is left, and freeing it again.
void* SystemPages(std::size_t bytes) noexcept;
void FreeSystemPages(void* pages, std::size_t bytes) noexcept;
