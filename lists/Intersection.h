#pragma once

#include "IntList.h"

#include <cstddef>
#include <string>
#include <string_view>

// Opens the result line ("List L: ").
inline constexpr std::string_view ResultPrefix = "Список L: ";
// Stands instead of the result line when the lists share no value ("No repetitions!").
inline constexpr std::string_view NoCommonText = "Нет повторений!";

// The most entries matches gets one per pair of equal elements. A value that occurs m times in
// each list makes m x m pairs: 10,000 typed twice would take 10^8 nodes, 3 GB and seconds of a
// frozen window, and 28,000 would exhaust the memory of the machine. A million entries cost some
// 32 MiB (a 16-byte node and its allocator header each) and 20 to 30 ms to build, which a user
// does not notice; lists with more pairs than that get the shorter matches described below.
inline constexpr std::size_t MatchesCeiling = std::size_t{1} << 20;

// Builds the intersection of first and second, which are only read. While the pairs of equal
// elements number at most MatchesCeiling, matches is rebuilt with one entry per pair, in the order
// of first; above it, with one entry per element of first that has a partner in second, so that it
// is never longer than first. When anything is common, result is rebuilt with each common value
// once, in the order of the value's last occurrence in first, the same either way.
// When nothing is common, result is left as it was: the window then shows the no-common text and
// never the old result, so it need not be rebuilt. Returns whether anything is common.
// Takes time linear in the lengths of the two lists and of matches, and memory in proportion to
// them: its workspace is given back as it returns. A run taken a part at a time, with a ceiling of
// its own or a workspace kept for the next run, is a TIntersectionRun.
bool BuildIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                       TIntList& result);

// The line shown for a run: the prefix and the values of result with nothing between them, or
// the no-common text.
std::string ResultText(bool found, const TIntList& result);
