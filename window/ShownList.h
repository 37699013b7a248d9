#pragma once

#include "CaptionBuilder.h"
#include "IntList.h"
#include "work/ShownLine.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// An entered list and the label that shows it, changed together so that they never drift apart:
// the label always reads the decimal text of the list's elements, one after another. Length
// counts the elements, for work that tells how far along the list it has come.
struct TShownList {
    TIntList& List;
    TShownLine* Display;
    std::size_t& Length;

    // Appends value to the list and its digits to the label, both or, when memory runs out,
    // neither.
    void Append(std::int32_t value) const;
    // Appends the nodes of tail, which count elements and whose digits caption holds, to the
    // list and the label; nothing in it can fail.
    void AppendAll(TIntList& tail, std::size_t count, TCaptionBuilder& caption) const noexcept;
    // Empties the list, handing its nodes to drop, which frees them, and the label.
    void Clear(const std::function<void(TIntList&)>& drop) const;
};
