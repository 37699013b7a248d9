#pragma once

#include "IntList.h"

#include <cstddef>
#include <cstdint>

// One run of BuildIntersection, step by step. BuildIntersection takes the steps in this order;
// they stand apart so that the benchmark can time each one of the real thing.
class TIntersectionRun {
public:
    TIntersectionRun(const TIntList& first, const TIntList& second, TIntList& matches,
                     TIntList& result, std::size_t ceiling) noexcept
        : first_(first), second_(second), matches_(matches), result_(result), ceiling_(ceiling) {}

    // The values of second laid out in order, the table sized for them and counting them.
    void CopySecond();
    void SizeTable();
    void CountSecond() noexcept;
    // The values of first laid out in order, then paired with the table: returns whether any
    // value is common. Nothing is made yet.
    void CopyFirst();
    bool PairFirst();
    // matches and result start from scratch: their old nodes wait to be freed, one for each new
    // node made.
    void DropOld() noexcept;
    void BuildMatches();
    void BuildResult();

private:
    const TIntList& first_;
    const TIntList& second_;
    TIntList& matches_;
    TIntList& result_;
    std::size_t ceiling_;
    std::size_t pairs_ = 0;
    TDroppedNodes dropped_;
};
