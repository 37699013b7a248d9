#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "SystemMemory.h"

// An open-addressing table from 32-bit values to how often each occurs in the second list, with a
// mark for the values already met in the first. Eight bytes a slot; sized for the number of
// values it may get, at most half full so that probe runs stay short; it never rehashes.
//
// Its slots are whole pages of the system's, zeroed by it and given back whole when the table is
// reset or goes. A table for millions of values is hundreds of megabytes of pages, filled in a
// part at a time through Prepare before use, so that no one step waits for all of them.
class TValueTable {
public:
    struct Entry {
        std::int32_t Value;
        std::uint32_t Count; // occurrences, with Met on top; 0 marks a free slot
    };
    static constexpr std::uint32_t Met = std::uint32_t{1} << 31;

    TValueTable() = default;
    explicit TValueTable(std::size_t maxDistinct) { Reset(maxDistinct); }
    TValueTable(const TValueTable&) = delete;
    TValueTable& operator=(const TValueTable&) = delete;
    ~TValueTable() { Release(); }

    // Empties the table and makes room for maxDistinct values.
    void Reset(std::size_t maxDistinct) {
        Release();
        const std::size_t capacity =
            std::bit_ceil(maxDistinct < 8 ? std::size_t{16} : maxDistinct * 2);
        slots_ = static_cast<Entry*>(ZeroedPages(capacity * sizeof(Entry)));
        allocated_ = capacity;
        mask_ = capacity - 1;
        shift_ = static_cast<unsigned>(64 - std::countr_zero(capacity));
    }

    // The size of the slots in bytes, and filling in the pages of a part of them ahead of use.
    std::size_t Bytes() const noexcept { return allocated_ * sizeof(Entry); }
    void Prepare(std::size_t offset, std::size_t bytes) const noexcept {
        if (offset < Bytes()) {
            PreparePages(reinterpret_cast<char*>(slots_) + offset,
                         std::min(bytes, Bytes() - offset));
        }
    }

    // Counts one more occurrence of value.
    void CountValue(std::int32_t value) noexcept {
        Entry& entry = Slot(value);
        entry.Value = value;
        ++entry.Count;
    }

    // The slot of value: its entry, or the free slot (count 0) where it would go.
    Entry& Slot(std::int32_t value) noexcept {
        std::size_t slot = SlotOf(value);
        while (slots_[slot].Count != 0 && slots_[slot].Value != value) {
            slot = (slot + 1) & mask_;
        }
        return slots_[slot];
    }

    // Starts loading the slot of a value that will be looked up soon. A table larger than the
    // cache misses on nearly every look-up; fetched a few values ahead, the misses overlap.
    void Prefetch(std::int32_t value) const noexcept { PrefetchForWrite(&slots_[SlotOf(value)]); }

    std::size_t Capacity() const noexcept { return mask_ + 1; }

    // Gives the slots back to the system; the table is empty until the next Reset.
    void Release() noexcept {
        if (slots_ != nullptr) {
            ReleasePages(slots_, allocated_ * sizeof(Entry));
            slots_ = nullptr;
            allocated_ = 0;
        }
    }

private:
    std::size_t SlotOf(std::int32_t value) const noexcept {
        // Fibonacci hashing: neighbouring values land far apart, and the high bits are taken.
        const std::uint64_t h =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift_);
    }

    Entry* slots_ = nullptr;
    std::size_t allocated_ = 0;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
};
