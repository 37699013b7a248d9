#include "Intersection.h"

#include "IntText.h"
#include "ValueTable.h"

#include <vector>

namespace {

// The intersection's own state between runs, as matches is: the table and the lists' values laid
// out in order. Kept, they cost no fresh pages from the system on every run; and no large block
// is asked for while the freed nodes of the old lists wait to be reused, which would make the
// allocator merge them all only to split them up again.
struct TWorkspace {
    TValueTable Table;
    // The values of a list, then what became of each element of first: how many entries it
    // makes in matches, with LastOfValue set on the value's last occurrence.
    std::vector<std::uint32_t> Elements;
    std::vector<std::int32_t> Kept;
};

constexpr std::uint32_t LastOfValue = std::uint32_t{1} << 31;

// How many values ahead of the table work their slots are fetched; enough to cover a memory miss.
constexpr std::ptrdiff_t Lookahead = 16;

TWorkspace& Workspace() {
    static TWorkspace workspace;
    return workspace;
}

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
    if (!first.Started || !second.Started) {
        ClearList(matches);
        return false;
    }

    TWorkspace& work = Workspace();
    TValueTable& table = work.Table;
    std::vector<std::uint32_t>& elements = work.Elements;
    CopyValues(second, elements);
    table.Reset(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i + static_cast<std::size_t>(Lookahead) < elements.size()) {
            table.Prefetch(
                static_cast<std::int32_t>(elements[i + static_cast<std::size_t>(Lookahead)]));
        }
        table.CountValue(static_cast<std::int32_t>(elements[i]));
    }

    // Walking first backwards, each element learns how many partners it has in second, and the
    // first one met of each value is its last occurrence: the value's last entries in matches
    // come from there. The pairs are counted here, before any entry is made.
    CopyValues(first, elements);
    std::size_t pairs = 0;
    std::size_t common = 0;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (elements.rend() - it > Lookahead) {
            table.Prefetch(static_cast<std::int32_t>(*(it + Lookahead)));
        }
        TValueTable::Entry& entry = table.Slot(static_cast<std::int32_t>(*it));
        const std::uint32_t partners = entry.Count & ~TValueTable::Met;
        std::uint32_t fate = partners;
        if (partners != 0 && (entry.Count & TValueTable::Met) == 0) {
            entry.Count |= TValueTable::Met;
            fate |= LastOfValue;
            ++common;
        }
        pairs += partners;
        *it = fate;
    }
    if (pairs == 0) {
        ClearList(matches);
        return false;
    }
    work.Kept.clear();
    work.Kept.reserve(common);
    // Both lists start from scratch; their old nodes are freed one for each new node made.
    TDroppedNodes dropped(matches);
    dropped.Add(result);

    // Within the ceiling, each element of first is paired with every equal element of second, so
    // it enters matches as often as its value occurs there. Above it, each such element enters
    // once: the pairs of one element are alike and stand together, and the values kept from
    // matches, with their order, are the same either way.
    const bool everyPair = pairs <= ceiling;
    auto fate = elements.cbegin();
    for (const TNode* a = first.First; a != nullptr; a = a->Next, ++fate) {
        const std::uint32_t partners = *fate & ~LastOfValue;
        if (partners == 0) {
            continue;
        }
        const std::uint32_t entries = everyPair ? partners : 1;
        for (std::uint32_t i = 0; i < entries; ++i) {
            dropped.FreeOne();
            AppendValue(matches, a->Value);
        }
        // The value is kept at its last entry in matches, which comes from its last occurrence
        // in first: result follows the order of those entries.
        if ((*fate & LastOfValue) != 0) {
            work.Kept.push_back(a->Value);
        }
    }
    for (std::int32_t value : work.Kept) {
        dropped.FreeOne();
        AppendValue(result, value);
    }
    return true;
}

std::string ResultText(bool found, const TIntList& result) {
    if (!found) {
        return std::string(NoCommonText);
    }
    std::string text(ResultPrefix);
    for (std::int32_t value : Values(result)) {
        AppendDecimalText(text, value);
    }
    return text;
}
