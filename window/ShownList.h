#pragma once

#include "DisplayLabel.h"
#include "IntList.h"

#include <cstdint>
#include <vector>

// An entered list and the label that shows it, changed together so that they never drift apart:
// the label always reads the decimal text of the list's elements, one after another.
struct TShownList {
    TIntList& List;
    TDisplayLabel* Display;

    // Empties both.
    void Clear() const;
    // Appends value to the list and its digits to the label.
    void Append(std::int32_t value) const;
    // Appends values in order and adds their digits to the label at once, which is far cheaper
    // for many values than adding them one by one to a long caption. Should appending fail, the
    // label still shows every value that was appended.
    void Append(const std::vector<std::int32_t>& values) const;
};
