#pragma once

#include "IntList.h"
#include "SystemMemory.h"
#include "ValueTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Values laid out in order, in blocks of a fixed size: growing never moves what is there, so that
// laying out millions costs the same for each, with no step that copies them all. The blocks are
// whole pages of the system's, two megabytes each, which it can back with large pages. The first
// block starts small and doubles until it is whole, so that a run on short lists takes no more
// memory than they need: copying it as it doubles costs at most its final size once more.
class TValueBlocks {
public:
    TValueBlocks() = default;
    TValueBlocks(const TValueBlocks&) = delete;
    TValueBlocks& operator=(const TValueBlocks&) = delete;
    ~TValueBlocks() { Release(); }

    void PushBack(std::uint32_t value) {
        if (size_ == capacity_) {
            Grow();
        }
        blocks_[size_ >> BlockBits][size_ & BlockMask] = value;
        ++size_;
    }
    std::uint32_t& operator[](std::size_t index) noexcept {
        return blocks_[index >> BlockBits][index & BlockMask];
    }
    std::size_t Size() const noexcept { return size_; }
    // Empties it, keeping the blocks for what comes next.
    void Clear() noexcept { size_ = 0; }
    // Empties it and gives the blocks back.
    void Release() noexcept;
    // The memory it holds.
    std::size_t Bytes() const noexcept { return capacity_ * sizeof(std::uint32_t); }

private:
    static constexpr std::size_t BlockBits = 19;
    static constexpr std::size_t BlockSize = std::size_t{1} << BlockBits;
    static constexpr std::size_t BlockMask = BlockSize - 1;
    static constexpr std::size_t FirstBlockSize = 64;

    void Grow();

    std::vector<std::uint32_t*> blocks_;
    std::size_t size_ = 0;
    // Values that fit in the blocks: a whole number of blocks once the first is whole.
    std::size_t capacity_ = 0;
};

// What a run lays out: the table, the lists' values in order and the values it keeps. Hundreds of
// megabytes for lists of millions, and laying them out afresh costs a fault of the system's for
// every page, more than the run's own work on them. Kept between runs by its owner, a run again
// on the same lists, or on lists grown by a few elements, finds its memory in place; Release gives
// it back.
class TIntersectionSpace {
public:
    TValueTable Table;
    // The values of a list, then how many partners in second each element of first has.
    TValueBlocks Elements;
    // The common values, each taken at its last occurrence in first, from the back of first.
    std::vector<std::int32_t> Kept;

    void Release() noexcept {
        Table.Release();
        Elements.Release();
        Kept.clear();
        Kept.shrink_to_fit();
    }
    // The memory it holds.
    std::size_t Bytes() const noexcept {
        return Table.AllocatedBytes() + Elements.Bytes() + Kept.capacity() * sizeof(std::int32_t);
    }
};

// The steps of a run, in the order they are taken.
enum class TIntersectionStep {
    CopySecond,   // the values of second laid out in order
    SizeTable,    // the table sized for them, its pages filled in
    CountSecond,  // and counting them
    CopyFirst,    // the values of first laid out in order
    PairFirst,    // paired with the table: whether any value is common; nothing is made yet
    BuildMatches, // one entry per pair, in the order of first
    BuildResult,  // each common value once, in the order of its last occurrence
    Done,
};
inline constexpr std::size_t IntersectionSteps = static_cast<std::size_t>(TIntersectionStep::Done);

// How long the lists are, when the caller knows: the run then tells how far its walks along them
// have come. Unknown (0), the walks count as done only at their end.
struct TListLengths {
    std::size_t First = 0;
    std::size_t Second = 0;
};

// One run of BuildIntersection, taken a part at a time, so that a caller with an event loop can
// answer its user between the parts; BuildIntersection takes them all at once.
//
// The run reads first and second, which must not change until it ends, and builds the new
// matches and result aside: nothing the caller holds changes until Commit. A run dropped before
// that leaves every list as it was. It lays out its workspace in space, which the caller may keep
// for the next run.
class TIntersectionRun {
public:
    TIntersectionRun(const TIntList& first, const TIntList& second, std::size_t ceiling,
                     TIntersectionSpace& space, TListLengths lengths = {});
    TIntersectionRun(const TIntersectionRun&) = delete;
    TIntersectionRun& operator=(const TIntersectionRun&) = delete;

    // Works on the run for up to about units elements, on as many steps as that takes it
    // through, and returns whether the run is done: short lists are done in one call, however
    // slow the machine. Throws std::bad_alloc when memory runs out; the run can then only be
    // dropped.
    bool Advance(std::size_t units);
    TIntersectionStep Step() const noexcept { return step_; }
    // How far the run has come, from 0 to 1, weighing each step by what it costs.
    double Progress() const noexcept;

    // Once done: whether anything is common, and the result that Commit will put in place.
    bool Found() const noexcept { return pairs_ != 0; }
    const TIntList& Result() const noexcept { return result_; }
    std::size_t ResultLength() const noexcept { return space_.Kept.size(); }
    // How many characters the decimal texts of the result's values take, one after another.
    std::size_t ResultDigits() const noexcept { return resultDigits_; }

    // Once done: matches takes the new entries; result the new values when anything is common,
    // and is left as it was otherwise. The nodes they held go to dropped.
    void Commit(TIntList& matches, TIntList& result, TDroppedNodes& dropped) noexcept;
    // Takes every step left at once and commits, freeing what matches and result held; returns
    // whether anything is common.
    bool Finish(TIntList& matches, TIntList& result);
    // Hands what the run built to dropped, for a run that ends without its commit.
    void Drop(TDroppedNodes& dropped) noexcept;

private:
    // Works on the current step for up to about units elements, never past its end, and returns
    // how many it took.
    std::size_t TakeStep(std::size_t units);
    std::size_t CopySecond(std::size_t units);
    std::size_t SizeTable(std::size_t units);
    std::size_t CountSecond(std::size_t units) noexcept;
    std::size_t CopyFirst(std::size_t units);
    std::size_t PairFirst(std::size_t units);
    std::size_t BuildMatches(std::size_t units);
    std::size_t BuildResult(std::size_t units);
    std::size_t CopyValues(std::size_t units);
    void NextStep() noexcept;

    const TIntList& first_;
    const TIntList& second_;
    std::size_t ceiling_;
    TListLengths lengths_;
    TIntersectionSpace& space_;
    TIntersectionStep step_ = TIntersectionStep::CopySecond;
    // Where the current step stands: a node of the list it walks, an index into the workspace,
    // and, within an element of first, how many of its entries in matches are still to be made.
    const TNode* node_ = nullptr;
    std::size_t index_ = 0;
    std::uint32_t entriesLeft_ = 0;
    std::size_t pairs_ = 0;
    // The elements of first that have partners in second.
    std::size_t paired_ = 0;
    std::size_t resultDigits_ = 0;
    TIntList matches_;
    TIntList result_;
};
