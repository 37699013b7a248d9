#pragma once

#include "IntList.h"

#include <string>
#include <string_view>

// Opens the result line ("List L: ").
inline constexpr std::string_view ResultPrefix = "Список L: ";
// Stands instead of the result line when the lists share no value ("No repetitions!").
inline constexpr std::string_view NoCommonText = "Нет повторений!";

// Builds the intersection of first and second, which are only read. matches is rebuilt with one
// entry per pair of equal elements, in the order of first; when it is not empty, result is
// rebuilt with each common value once, in the order of the value's last occurrence in first.
// When nothing is common, result is left as it was. Returns whether anything is common.
// Takes time linear in the lengths of the two lists and of matches.
bool BuildIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                       TIntList& result);

// The line shown for a run: the prefix and the values of result with nothing between them, or
// the no-common text.
std::string ResultText(bool found, const TIntList& result);
