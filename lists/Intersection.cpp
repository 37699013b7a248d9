#include "Intersection.h"

#include "IntText.h"
#include "ValueTable.h"

#include <bit>

TValueTable::TValueTable(std::size_t maxDistinct) {
    // At most half full, so that probe runs stay short.
    const std::size_t capacity = std::bit_ceil(maxDistinct * 2 < 16 ? 16 : maxDistinct * 2);
    slots_ = std::make_unique<Entry[]>(capacity);
    mask_ = capacity - 1;
    shift_ = static_cast<unsigned>(64 - std::countr_zero(capacity));
}

namespace {

std::size_t Length(const TIntList& list) noexcept {
    std::size_t length = 0;
    for (const TNode* node = list.First; node != nullptr; node = node->Next) {
        ++length;
    }
    return length;
}

} // namespace

bool BuildIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                       TIntList& result) {
    ClearList(matches);
    if (!first.Started || !second.Started) {
        return false;
    }

    TValueTable table(Length(second));
    for (const TNode* b = second.First; b != nullptr; b = b->Next) {
        ++table.Insert(b->Value).Count;
    }

    // Each element of first is paired with every equal element of second, so it enters matches
    // as often as its value occurs there, and the entries of one element stand together.
    for (const TNode* a = first.First; a != nullptr; a = a->Next) {
        TValueTable::Entry* entry = table.Find(a->Value);
        if (entry == nullptr) {
            continue;
        }
        for (std::uint32_t i = 0; i < entry->Count; ++i) {
            AppendValue(matches, a->Value);
        }
        entry->LastInFirst = a;
    }
    if (!matches.Started) {
        return false;
    }

    // The last entry of a value in matches comes from its last occurrence in first, so the
    // values are kept in the order of those occurrences.
    ClearList(result);
    for (const TNode* a = first.First; a != nullptr; a = a->Next) {
        const TValueTable::Entry* entry = table.Find(a->Value);
        if (entry != nullptr && entry->LastInFirst == a) {
            AppendValue(result, a->Value);
        }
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
