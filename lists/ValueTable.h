#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "SystemMemory.h"

// An open-addressing table from 32-bit values to how often each occurs in the second list, with a
// mark for the values already met in the first. Eight bytes a slot; sized for the number of
// values it may get, at most half full so that probe runs stay short; it never rehashes.
//
// Its slots are whole pages of the system's, zeroed by it and given back whole when the table
// goes or is released. A table for millions of values is hundreds of megabytes of pages, made
// ready a part at a time through Prepare before use, so that no one step waits for all of them.
// Reset for fewer values than it has room for, it keeps its pages, and Prepare clears the part it
// uses: clearing memory already in place costs a fraction of taking new pages from the system.
class TValueTable {
public:
    struct Entry {
        std::int32_t Value;
        std::uint32_t Count; // occurrences, with Met on top; 0 marks a free slot
    };
    static constexpr std::uint32_t Met = std::uint32_t{1} << 31;

    TValueTable() = default;
    explicit TValueTable(std::size_t maxDistinct) {
        Reset(maxDistinct);
        Prepare(0, Bytes());
    }
    TValueTable(const TValueTable&) = delete;
    TValueTable& operator=(const TValueTable&) = delete;
    ~TValueTable() { Release(); }

    // Makes room for maxDistinct values; the table is empty once Prepare has made every part of
    // Bytes() ready.
    void Reset(std::size_t maxDistinct) {
        const std::size_t capacity =
            std::bit_ceil(maxDistinct < 8 ? std::size_t{16} : maxDistinct * 2);
        const std::size_t bytes = capacity * sizeof(Entry);
        if (bytes > allocated_) {
            Release();
            slots_ = static_cast<Entry*>(ZeroedPages(bytes));
            allocated_ = bytes;
            zeroed_ = true;
        } else {
            zeroed_ = false;
        }
        capacity_ = capacity;
        mask_ = capacity - 1;
        shift_ = static_cast<unsigned>(64 - std::countr_zero(capacity));
    }

    // The size of the slots in use in bytes, and making a part of them ready: pages fresh from the
    // system filled in, those kept from before cleared.
    std::size_t Bytes() const noexcept { return capacity_ * sizeof(Entry); }
    void Prepare(std::size_t offset, std::size_t bytes) const noexcept {
        if (offset >= Bytes()) {
            return;
        }
        char* const at = reinterpret_cast<char*>(slots_) + offset;
        const std::size_t length = std::min(bytes, Bytes() - offset);
        if (zeroed_) {
            PreparePages(at, length);
        } else {
            std::memset(at, 0, length);
        }
    }
    // The memory the table holds, in use or not.
    std::size_t AllocatedBytes() const noexcept { return allocated_; }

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

    std::size_t Capacity() const noexcept { return capacity_; }

    // Gives the slots back to the system; the table is empty until the next Reset.
    void Release() noexcept {
        if (slots_ != nullptr) {
            ReleasePages(slots_, allocated_);
            slots_ = nullptr;
            allocated_ = 0;
            capacity_ = 0;
            mask_ = 0;
            shift_ = 64;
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
    std::size_t allocated_ = 0; // bytes
    std::size_t capacity_ = 0;  // slots in use
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    // The slots are the system's fresh pages, zero already.
    bool zeroed_ = true;
};
