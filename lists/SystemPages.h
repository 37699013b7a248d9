#pragma once

#include <cstddef>

// The system's own pages, which each system's file of the memory layer provides: zeroed memory
// of bytes bytes, or null when none is left, and freeing it again.
void* SystemPages(std::size_t bytes) noexcept;
// The same for bytes, a whole number of two-megabyte pages, backed by large pages where the system
// offers them on request.
void* SystemLargePages(std::size_t bytes) noexcept;
void FreeSystemPages(void* pages, std::size_t bytes) noexcept;

// Whether the piece of the memory layer named is to be left out, for measuring what each piece
// buys (bench/memory-pieces.sh): in the benchmarks' build alone, TAMREL_MEMORY_OFF names the pieces
// to leave out, separated by commas. Any other build reads no variable and leaves out nothing.
bool MemoryPieceOff(const char* piece) noexcept;
