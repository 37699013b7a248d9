// The intersection of two lists, taken a part at a time.
#include "IntersectionRun.h"

#include "IntText.h"
#include "SystemMemory.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

// How many values ahead of the table work their slots are fetched: enough to cover a miss to
// memory. At 10^6 elements the table's two steps took about a tenth less time with 32 or 64 than
// with 16, and nearly half as long again with 8.
constexpr std::size_t Lookahead = 32;

// How many elements the pairing step takes between makings of room for the values it keeps.
constexpr std::size_t KeptChunk = 4096;

// The table's pages are filled in this many bytes per element's worth of work.
constexpr std::size_t TableBytesPerUnit = 64;

// What each step costs for each element it handles, roughly, as the benchmark's phase table shows
// it; the progress of a run weighs its steps by these.
constexpr std::array<double, IntersectionSteps> StepWeights = {1.0, 0.5, 1.5, 1.0, 1.5, 2.0, 0.5};
static_assert(std::ranges::all_of(StepWeights, [](double weight) { return weight > 0; }),
              "a weight for every step of a run");

} // namespace

bool TIntersectionRun::Finish(TIntList& matches, TIntList& result) {
    while (!Advance(std::numeric_limits<std::size_t>::max())) {
    }
    TDroppedNodes dropped; // the old entries and values, freed as it goes
    Commit(matches, result, dropped);
    return Found();
}

void TValueBlocks::Grow() {
    if (capacity_ >= BlockSize) {
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(
            static_cast<std::uint32_t*>(ZeroedPages(BlockSize * sizeof(std::uint32_t))));
        capacity_ += BlockSize;
        return;
    }
    const std::size_t grown = capacity_ == 0 ? FirstBlockSize : capacity_ * 2;
    auto* first = static_cast<std::uint32_t*>(ZeroedPages(grown * sizeof(std::uint32_t)));
    if (blocks_.empty()) {
        try {
            blocks_.push_back(first);
        } catch (...) {
            ReleasePages(first, grown * sizeof(std::uint32_t));
            throw;
        }
    } else {
        std::copy_n(blocks_[0], size_, first);
        ReleasePages(std::exchange(blocks_[0], first), capacity_ * sizeof(std::uint32_t));
    }
    capacity_ = grown;
}

void TValueBlocks::Release() noexcept {
    if (!blocks_.empty()) {
        // The first block is the only one that may be shorter than a whole one.
        ReleasePages(blocks_[0], std::min(capacity_, BlockSize) * sizeof(std::uint32_t));
        for (std::size_t block = 1; block < blocks_.size(); ++block) {
            ReleasePages(blocks_[block], BlockSize * sizeof(std::uint32_t));
        }
    }
    blocks_.clear();
    blocks_.shrink_to_fit();
    size_ = 0;
    capacity_ = 0;
}

TIntersectionRun::TIntersectionRun(const TIntList& first, const TIntList& second,
                                   std::size_t ceiling, TIntersectionSpace& space,
                                   TListLengths lengths)
    : first_(first), second_(second), ceiling_(ceiling), lengths_(lengths), space_(space),
      node_(second.First) {
    space_.Elements.Clear();
    space_.Kept.clear();
    if (!first_.Started || !second_.Started) {
        step_ = TIntersectionStep::Done; // nothing can be common
    }
}

void TIntersectionRun::NextStep() noexcept {
    step_ = static_cast<TIntersectionStep>(static_cast<int>(step_) + 1);
    index_ = 0;
}

bool TIntersectionRun::Advance(std::size_t units) {
    while (units > 0 && step_ != TIntersectionStep::Done) {
        // Every call of a step does some work or moves on to the next step.
        const std::size_t done = std::max<std::size_t>(TakeStep(units), 1);
        units -= std::min(done, units);
    }
    return step_ == TIntersectionStep::Done;
}

std::size_t TIntersectionRun::TakeStep(std::size_t units) {
    switch (step_) {
    case TIntersectionStep::CopySecond:
        return CopySecond(units);
    case TIntersectionStep::SizeTable:
        return SizeTable(units);
    case TIntersectionStep::CountSecond:
        return CountSecond(units);
    case TIntersectionStep::CopyFirst:
        return CopyFirst(units);
    case TIntersectionStep::PairFirst:
        return PairFirst(units);
    case TIntersectionStep::BuildMatches:
        return BuildMatches(units);
    case TIntersectionStep::BuildResult:
        return BuildResult(units);
    case TIntersectionStep::Done:
        break;
    }
    return 0;
}

double TIntersectionRun::Progress() const noexcept {
    if (step_ == TIntersectionStep::Done) {
        return 1.0;
    }
    const std::size_t step = static_cast<std::size_t>(step_);
    double total = 0;
    double done = 0;
    for (std::size_t s = 0; s < IntersectionSteps; ++s) {
        total += StepWeights[s];
        if (s < step) {
            done += StepWeights[s];
        }
    }
    // How far the current step is, where its length is known: the walks along the lists learn
    // it only at their end, unless the caller told the lists' lengths.
    double part = 0;
    const auto fraction = [](std::size_t at, std::size_t of) {
        return of == 0 ? 0.0 : static_cast<double>(at) / static_cast<double>(of);
    };
    switch (step_) {
    case TIntersectionStep::CopySecond:
        part = fraction(space_.Elements.Size(), lengths_.Second);
        break;
    case TIntersectionStep::CopyFirst:
        part = fraction(space_.Elements.Size(), lengths_.First);
        break;
    case TIntersectionStep::SizeTable:
        part = fraction(index_, space_.Table.Bytes());
        break;
    case TIntersectionStep::CountSecond:
    case TIntersectionStep::PairFirst:
    case TIntersectionStep::BuildMatches:
        part = fraction(index_, space_.Elements.Size());
        break;
    case TIntersectionStep::BuildResult:
        part = fraction(index_, space_.Kept.size());
        break;
    default:
        break;
    }
    return (done + StepWeights[step] * std::min(part, 1.0)) / total;
}

std::size_t TIntersectionRun::CopyValues(std::size_t units) {
    // The walk from node to node waits for each node in turn; the table work that follows runs
    // over the copy, where the look-ups can overlap.
    std::size_t done = 0;
    for (; done < units && node_ != nullptr; ++done, node_ = node_->Next) {
        space_.Elements.PushBack(static_cast<std::uint32_t>(node_->Value));
    }
    if (node_ == nullptr) {
        NextStep();
    }
    return done;
}

std::size_t TIntersectionRun::CopySecond(std::size_t units) {
    const std::size_t done = CopyValues(units);
    if (step_ != TIntersectionStep::CopySecond) {
        // Sized for the values of second, with pages kept from the last run where they suffice.
        space_.Table.Reset(space_.Elements.Size());
    }
    return done;
}

std::size_t TIntersectionRun::SizeTable(std::size_t units) {
    const std::size_t bytes =
        std::min(space_.Table.Bytes() - index_, units > space_.Table.Bytes() / TableBytesPerUnit
                                                    ? space_.Table.Bytes()
                                                    : units * TableBytesPerUnit);
    space_.Table.Prepare(index_, bytes);
    index_ += bytes;
    if (index_ >= space_.Table.Bytes()) {
        NextStep();
    }
    return bytes / TableBytesPerUnit;
}

std::size_t TIntersectionRun::CountSecond(std::size_t units) noexcept {
    TValueBlocks& elements = space_.Elements;
    const std::size_t end = std::min(elements.Size(), index_ + std::min(units, elements.Size()));
    const std::size_t start = index_;
    for (; index_ < end; ++index_) {
        if (index_ + Lookahead < elements.Size()) {
            space_.Table.Prefetch(static_cast<std::int32_t>(elements[index_ + Lookahead]));
        }
        space_.Table.CountValue(static_cast<std::int32_t>(elements[index_]));
    }
    const std::size_t done = index_ - start;
    if (index_ == elements.Size()) {
        space_.Elements.Clear();
        node_ = first_.First;
        NextStep();
    }
    return done;
}

std::size_t TIntersectionRun::CopyFirst(std::size_t units) {
    return CopyValues(units);
}

std::size_t TIntersectionRun::PairFirst(std::size_t units) {
    // Walking first backwards, each element learns how many partners it has in second, and the
    // first one met of each value is its last occurrence: the value is kept there, so that the
    // values kept, read from the back, follow the order of their last occurrences. The pairs are
    // counted here, before any entry is made. index_ counts the elements done from the end.
    TValueBlocks& elements = space_.Elements;
    TValueTable& table = space_.Table;
    const std::size_t count = elements.Size();
    const std::size_t start = index_;
    const std::size_t end = std::min(count, index_ + std::min(units, count));
    // The counts are held in locals, in registers, across the loop: held in members, they would be
    // loaded and stored again for every element, around the growing of the values kept.
    std::size_t pairs = pairs_;
    std::size_t paired = paired_;
    if (start == 0) {
        // Room for as many values as first has, taken once: grown by doubling, Kept would be
        // copied whole, tens of megabytes in one part of a window's run. The system fills in its
        // pages only as values are written there, the common values and one chunk.
        CheckAllocation();
        space_.Kept.reserve(count);
    }
    for (std::size_t index = start; index < end;) {
        // Every element's value is written where the next value kept goes, and that place moves
        // on only for a value kept: whether one is, the processor cannot foresee, and a branch on
        // it would miss about as often as not. There is room in Kept for all of a chunk's.
        const std::size_t stop = std::min(end, index + KeptChunk);
        std::size_t kept = space_.Kept.size();
        space_.Kept.resize(kept + (stop - index));
        std::int32_t* const keep = space_.Kept.data();
        for (; index < stop; ++index) {
            const std::size_t at = count - 1 - index;
            if (at >= Lookahead) {
                table.Prefetch(static_cast<std::int32_t>(elements[at - Lookahead]));
            }
            const auto value = static_cast<std::int32_t>(elements[at]);
            TValueTable::Entry& entry = table.Slot(value);
            const std::uint32_t counted = entry.Count;
            const std::uint32_t partners = counted & ~TValueTable::Met;
            // Partners in second, and not met before: 0 < counted < Met. The mark is set by a
            // product, for the same reason: the compiler made a choice between two marks a branch.
            const std::uint32_t first = counted - 1 < TValueTable::Met - 1 ? 1 : 0;
            entry.Count = counted | first * TValueTable::Met;
            keep[kept] = value;
            kept += first;
            pairs += partners;
            paired += partners != 0 ? 1 : 0;
            elements[at] = partners;
        }
        space_.Kept.resize(kept);
    }
    pairs_ = pairs;
    paired_ = paired;
    index_ = end;
    if (index_ == count) {
        if (pairs_ == 0) {
            step_ = TIntersectionStep::Done;
            index_ = 0;
            return end - start;
        }
        // The entries and values are made one after another, as many as now known: the heap is
        // readied for them all at once.
        PrepareHeap(((pairs_ <= ceiling_ ? pairs_ : paired_) + space_.Kept.size()) * NodeHeapBytes);
        node_ = first_.First;
        NextStep();
    }
    return end - start;
}

std::size_t TIntersectionRun::BuildMatches(std::size_t units) {
    // Within the ceiling, each element of first is paired with every equal element of second, so
    // it enters matches as often as its value occurs there. Above it, each such element enters
    // once: the pairs of one element are alike and stand together, and the values kept, with
    // their order, are the same either way. index_ is the element of first at node_. The walk is
    // held in locals for the same reason as the counts above: every entry made is a call the
    // compiler cannot see through.
    const bool everyPair = pairs_ <= ceiling_;
    TValueBlocks& elements = space_.Elements;
    const TNode* node = node_;
    std::size_t index = index_;
    std::uint32_t left = entriesLeft_;
    std::size_t done = 0;
    while (done < units && node != nullptr) {
        if (left == 0) {
            const std::uint32_t partners = elements[index];
            left = everyPair ? partners : std::min<std::uint32_t>(partners, 1);
        }
        for (; left > 0 && done < units; --left, ++done) {
            AppendValue(matches_, node->Value);
        }
        if (left > 0) {
            break; // the rest of this element's entries in the next part
        }
        node = node->Next;
        ++index;
        ++done;
    }
    node_ = node;
    index_ = index;
    entriesLeft_ = left;
    if (node_ == nullptr) {
        space_.Elements.Clear();
        NextStep();
    }
    return done;
}

std::size_t TIntersectionRun::BuildResult(std::size_t units) {
    const std::size_t start = index_;
    const std::size_t end =
        std::min(space_.Kept.size(), index_ + std::min(units, space_.Kept.size()));
    // Kept from the back of first, they are read from the back of Kept.
    for (; index_ < end; ++index_) {
        const std::int32_t value = space_.Kept[space_.Kept.size() - 1 - index_];
        AppendValue(result_, value);
        resultDigits_ += DecimalLength(value);
    }
    if (index_ == space_.Kept.size()) {
        NextStep();
    }
    return index_ - start;
}

void TIntersectionRun::Commit(TIntList& matches, TIntList& result,
                              TDroppedNodes& dropped) noexcept {
    ClearList(matches, dropped);
    AppendList(matches, matches_);
    if (Found()) {
        ClearList(result, dropped);
        AppendList(result, result_);
    }
}

void TIntersectionRun::Drop(TDroppedNodes& dropped) noexcept {
    ClearList(matches_, dropped);
    ClearList(result_, dropped);
}
