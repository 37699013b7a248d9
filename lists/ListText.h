#pragma once

#include "IntList.h"

#include <cstddef>
#include <string>

// Appends the decimal texts of up to count values of a list, from node on, to out, each followed
// by after when it is not NUL; node moves on past them, to null at the end. Returns how many were
// written. Long lists are written a part at a time this way.
std::size_t AppendDecimalTexts(const TNode*& node, std::size_t count, std::string& out,
                               char after = '\0');
