#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct TNode;

// An open-addressing table from 32-bit values to what the intersection needs to know of them:
// how often the value occurs in the second list, and its last node in the first. Sized once for
// the number of distinct values it may get, so it never rehashes.
class TValueTable {
public:
    struct Entry {
        std::int32_t Value;
        std::uint32_t Count; // 0 marks a free slot: every stored value occurs at least once
        const TNode* LastInFirst;
    };

    explicit TValueTable(std::size_t maxDistinct);

    // The entry of value, made with a count of zero when it was not there yet.
    Entry& Insert(std::int32_t value) noexcept {
        std::size_t slot = SlotOf(value);
        while (slots_[slot].Count != 0 && slots_[slot].Value != value) {
            slot = (slot + 1) & mask_;
        }
        Entry& entry = slots_[slot];
        if (entry.Count == 0) {
            entry.Value = value;
        }
        return entry;
    }

    // The entry of value, or null when the value was never counted.
    Entry* Find(std::int32_t value) noexcept {
        std::size_t slot = SlotOf(value);
        while (slots_[slot].Count != 0) {
            if (slots_[slot].Value == value) {
                return &slots_[slot];
            }
            slot = (slot + 1) & mask_;
        }
        return nullptr;
    }

private:
    std::size_t SlotOf(std::int32_t value) const noexcept {
        // Fibonacci hashing: neighbouring values land far apart, and the high bits are taken.
        const std::uint64_t h =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift_);
    }

    std::unique_ptr<Entry[]> slots_;
    std::size_t mask_;
    unsigned shift_;
};
