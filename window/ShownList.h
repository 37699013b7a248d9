#pragma once

#include "DisplayLabel.h"
#include "IntList.h"

#include <cstdint>

// An entered list and the label that shows it, changed together so that they never drift apart:
// the label always reads the decimal text of the list's elements, one after another.
struct TShownList {
    TIntList& List;
    TDisplayLabel* Display;

    // Appends value to the list and its digits to the label, both or, when memory runs out,
    // neither.
    void Append(std::int32_t value) const;
};
