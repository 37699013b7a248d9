#include "Intersection.h"

#include "IntText.h"
#include "IntersectionRun.h"
#include "ValueTable.h"

#include <vector>

namespace {

constexpr std::uint32_t LastOfValue = std::uint32_t{1} << 31;

// How many values ahead of the table work their slots are fetched; enough to cover a memory miss.
constexpr std::ptrdiff_t Lookahead = 16;

// Copies the values of list into values. The walk from node to node waits for each node in turn;
// the table work that follows runs over the copy, where the look-ups can overlap.
void CopyValues(const TIntList& list, std::vector<std::uint32_t>& values) {
    values.clear();
    for (const TNode* node = list.First; node != nullptr; node = node->Next) {
        values.push_back(static_cast<std::uint32_t>(node->Value));
    }
}

} // namespace

bool BuildIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                       TIntList& result) {
    return BuildIntersection(first, second, matches, result, MatchesCeiling);
}

bool BuildIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                       TIntList& result, std::size_t ceiling) {
    // The program's one workspace, kept for the whole run of the program as the lists are.
    static TIntersectionWorkspace workspace;
    return TIntersectionRun(first, second, matches, result, ceiling, workspace).Run();
}

bool TIntersectionRun::Run(const std::function<void(TIntersectionStep)>& afterStep) {
    const auto took = [&afterStep](TIntersectionStep step) {
        if (afterStep) {
            afterStep(step);
        }
    };
    if (!first_.Started || !second_.Started) {
        ClearList(matches_);
        return false;
    }
    CopySecond();
    took(TIntersectionStep::CopySecond);
    SizeTable();
    took(TIntersectionStep::SizeTable);
    CountSecond();
    took(TIntersectionStep::CountSecond);
    CopyFirst();
    took(TIntersectionStep::CopyFirst);
    const bool found = PairFirst();
    took(TIntersectionStep::PairFirst);
    if (!found) {
        ClearList(matches_);
        return false;
    }
    DropOld();
    took(TIntersectionStep::DropOld);
    BuildMatches();
    took(TIntersectionStep::BuildMatches);
    BuildResult();
    took(TIntersectionStep::BuildResult);
    return true;
}

void TIntersectionRun::CopySecond() {
    CopyValues(second_, work_.Elements);
}

void TIntersectionRun::SizeTable() {
    work_.Table.Reset(work_.Elements.size());
}

void TIntersectionRun::CountSecond() noexcept {
    const std::vector<std::uint32_t>& elements = work_.Elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i + static_cast<std::size_t>(Lookahead) < elements.size()) {
            work_.Table.Prefetch(
                static_cast<std::int32_t>(elements[i + static_cast<std::size_t>(Lookahead)]));
        }
        work_.Table.CountValue(static_cast<std::int32_t>(elements[i]));
    }
}

void TIntersectionRun::CopyFirst() {
    CopyValues(first_, work_.Elements);
}

bool TIntersectionRun::PairFirst() {
    // Walking first backwards, each element learns how many partners it has in second, and the
    // first one met of each value is its last occurrence: the value's last entries in matches
    // come from there. The pairs are counted here, before any entry is made.
    std::vector<std::uint32_t>& elements = work_.Elements;
    std::size_t common = 0;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (elements.rend() - it > Lookahead) {
            work_.Table.Prefetch(static_cast<std::int32_t>(*(it + Lookahead)));
        }
        TValueTable::Entry& entry = work_.Table.Slot(static_cast<std::int32_t>(*it));
        const std::uint32_t partners = entry.Count & ~TValueTable::Met;
        std::uint32_t fate = partners;
        if (partners != 0 && (entry.Count & TValueTable::Met) == 0) {
            entry.Count |= TValueTable::Met;
            fate |= LastOfValue;
            ++common;
        }
        pairs_ += partners;
        *it = fate;
    }
    work_.Kept.clear();
    work_.Kept.reserve(common);
    return pairs_ != 0;
}

void TIntersectionRun::DropOld() noexcept {
    dropped_.Add(matches_);
    dropped_.Add(result_);
}

void TIntersectionRun::BuildMatches() {
    // Within the ceiling, each element of first is paired with every equal element of second, so
    // it enters matches as often as its value occurs there. Above it, each such element enters
    // once: the pairs of one element are alike and stand together, and the values kept from
    // matches, with their order, are the same either way.
    const bool everyPair = pairs_ <= ceiling_;
    auto fate = work_.Elements.cbegin();
    for (const TNode* a = first_.First; a != nullptr; a = a->Next, ++fate) {
        const std::uint32_t partners = *fate & ~LastOfValue;
        if (partners == 0) {
            continue;
        }
        const std::uint32_t entries = everyPair ? partners : 1;
        for (std::uint32_t i = 0; i < entries; ++i) {
            dropped_.FreeOne();
            AppendValue(matches_, a->Value);
        }
        // The value is kept at its last entry in matches, which comes from its last occurrence
        // in first: result follows the order of those entries.
        if ((*fate & LastOfValue) != 0) {
            work_.Kept.push_back(a->Value);
        }
    }
}

void TIntersectionRun::BuildResult() {
    for (std::int32_t value : work_.Kept) {
        dropped_.FreeOne();
        AppendValue(result_, value);
    }
}

std::string ResultText(bool found, const TIntList& result) {
    if (!found) {
        return std::string(NoCommonText);
    }
    // Sized first: the line of a long result is tens of megabytes, which growing by doubling
    // would copy again and again.
    std::size_t length = ResultPrefix.size();
    for (std::int32_t value : Values(result)) {
        length += DecimalLength(value);
    }
    std::string text;
    text.reserve(length);
    text.append(ResultPrefix);
    for (std::int32_t value : Values(result)) {
        AppendDecimalText(text, value);
    }
    return text;
}
