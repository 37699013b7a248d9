#pragma once

#include "IntList.h"
#include "ValueTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What an intersection keeps from one run to the next, as matches is: the table and the lists'
// values laid out in order. Kept, they cost no fresh pages from the system on every run; and no
// large block is asked for while the freed nodes of the old lists wait to be reused, which would
// make the allocator merge them all only to split them up again.
struct TIntersectionWorkspace {
    TValueTable Table;
    // The values of a list, then what became of each element of first: how many entries it
    // makes in matches, with a mark on the value's last occurrence.
    std::vector<std::uint32_t> Elements;
    std::vector<std::int32_t> Kept;
};

// The steps of a run, in the order they are taken.
enum class TIntersectionStep {
    CopySecond,   // the values of second laid out in order
    SizeTable,    // the table sized for them
    CountSecond,  // and counting them
    CopyFirst,    // the values of first laid out in order
    PairFirst,    // paired with the table: whether any value is common; nothing is made yet
    DropOld,      // the old nodes of matches and result wait to be freed, one per new node
    BuildMatches, // one entry per pair, in the order of first
    BuildResult,  // each common value once, in the order of its last occurrence
};
inline constexpr std::size_t IntersectionSteps = 8;

// One run of BuildIntersection, over the workspace it is given.
class TIntersectionRun {
public:
    TIntersectionRun(const TIntList& first, const TIntList& second, TIntList& matches,
                     TIntList& result, std::size_t ceiling,
                     TIntersectionWorkspace& workspace) noexcept
        : first_(first), second_(second), matches_(matches), result_(result), ceiling_(ceiling),
          work_(workspace) {}

    // Takes the steps in order, as BuildIntersection describes the run, and returns whether
    // anything is common. After each step taken, afterStep, when given, is told which it was:
    // the benchmark times the steps of the real thing apart.
    bool Run(const std::function<void(TIntersectionStep)>& afterStep = {});

private:
    void CopySecond();
    void SizeTable();
    void CountSecond() noexcept;
    void CopyFirst();
    bool PairFirst();
    void DropOld() noexcept;
    void BuildMatches();
    void BuildResult();

    const TIntList& first_;
    const TIntList& second_;
    TIntList& matches_;
    TIntList& result_;
    std::size_t ceiling_;
    TIntersectionWorkspace& work_;
    std::size_t pairs_ = 0;
    TDroppedNodes dropped_;
};
