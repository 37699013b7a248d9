#pragma once

#include "IntList.h"
#include "SystemMemory.h"
#include "ValueTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Values laid out in order, in blocks of a fixed size: growing never moves what is there, so that
// laying out millions costs the same for each, with no step that copies them all.
class TValueBlocks {
public:
    void PushBack(std::uint32_t value) {
        if (size_ == blocks_.size() * BlockSize) {
            CheckAllocation();
            blocks_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(BlockSize));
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
    void Release() noexcept {
        blocks_.clear();
        blocks_.shrink_to_fit();
        size_ = 0;
    }

private:
    static constexpr std::size_t BlockBits = 16;
    static constexpr std::size_t BlockSize = std::size_t{1} << BlockBits;
    static constexpr std::size_t BlockMask = BlockSize - 1;

    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
    std::size_t size_ = 0;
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

// One run of BuildIntersection, taken a part at a time, so that a caller with an event loop can
// answer its user between the parts; BuildIntersection takes them all at once.
//
// The run reads first and second, which must not change until it ends, and builds the new
// matches and result aside: nothing the caller holds changes until Commit. A run dropped before
// that leaves every list as it was. Its workspace (the table and the lists' values laid out in
// order, hundreds of megabytes for lists of millions) is its own, and goes back to the system
// with it.
class TIntersectionRun {
public:
    TIntersectionRun(const TIntList& first, const TIntList& second, std::size_t ceiling);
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
    std::size_t ResultLength() const noexcept { return work_.Kept.size(); }
    // How many characters the decimal texts of the result's values take, one after another.
    std::size_t ResultDigits() const noexcept { return resultDigits_; }

    // Once done: matches takes the new entries; result the new values when anything is common,
    // and is left as it was otherwise. The nodes they held go to dropped.
    void Commit(TIntList& matches, TIntList& result, TDroppedNodes& dropped) noexcept;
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

    struct TWorkspace {
        TValueTable Table;
        // The values of a list, then what became of each element of first: how many entries it
        // makes in matches, with a mark on the value's last occurrence.
        TValueBlocks Elements;
        std::vector<std::int32_t> Kept;
    };

    const TIntList& first_;
    const TIntList& second_;
    std::size_t ceiling_;
    TIntersectionStep step_ = TIntersectionStep::CopySecond;
    // Where the current step stands: a node of the list it walks, an index into the workspace,
    // and, within an element of first, how many of its entries in matches are still to be made.
    const TNode* node_ = nullptr;
    std::size_t index_ = 0;
    std::uint32_t entriesLeft_ = 0;
    std::size_t pairs_ = 0;
    std::size_t common_ = 0;
    std::size_t resultDigits_ = 0;
    TWorkspace work_;
    TIntList matches_;
    TIntList result_;
};
