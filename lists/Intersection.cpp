#include "Intersection.h"

#include "IntText.h"
#include "ValueTable.h"

namespace {

using TNodeTable = TValueTable<const TNode*>;

std::size_t Length(const TIntList& list) noexcept {
    std::size_t length = 0;
    for (const TNode* node = list.First; node != nullptr; node = node->Next) {
        ++length;
    }
    return length;
}

// How many nodes ahead of the walk the table slots are fetched; enough to cover a memory miss.
constexpr int Lookahead = 16;

// Calls visit for every node of list in order, fetching the table slot of the node Lookahead
// places further on first.
template <class Visit>
void WalkPrefetching(const TIntList& list, const TNodeTable& table, Visit&& visit) {
    const TNode* ahead = list.First;
    for (int i = 0; i < Lookahead && ahead != nullptr; ++i) {
        table.Prefetch(ahead->Value);
        ahead = ahead->Next;
    }
    for (const TNode* node = list.First; node != nullptr; node = node->Next) {
        if (ahead != nullptr) {
            table.Prefetch(ahead->Value);
            ahead = ahead->Next;
        }
        visit(node);
    }
}

} // namespace

bool BuildIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                       TIntList& result) {
    if (!first.Started || !second.Started) {
        ClearList(matches);
        return false;
    }

    // The table is built before the old matches are freed: its large block would otherwise make
    // the allocator merge all those freed nodes at once, only to split them up again for the new
    // matches. Freed just before they are needed, the nodes come straight back.
    TNodeTable table(Length(second));
    WalkPrefetching(second, table, [&](const TNode* b) { ++table.Insert(b->Value).Count; });
    ClearList(matches);

    // Each element of first is paired with every equal element of second, so it enters matches
    // as often as its value occurs there, and the entries of one element stand together.
    WalkPrefetching(first, table, [&](const TNode* a) {
        TNodeTable::Entry* entry = table.Find(a->Value);
        if (entry == nullptr) {
            return;
        }
        for (std::uint32_t i = 0; i < entry->Count; ++i) {
            AppendValue(matches, a->Value);
        }
        entry->Last = matches.Last;
    });
    if (!matches.Started) {
        return false;
    }

    // Each value is kept at its last entry in matches, which the table remembers; that entry
    // comes from the value's last occurrence in first.
    ClearList(result);
    WalkPrefetching(matches, table, [&](const TNode* p) {
        const TNodeTable::Entry* entry = table.Find(p->Value); // every entry's value is there
        if (entry != nullptr && entry->Last == p) {
            AppendValue(result, p->Value);
        }
    });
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
