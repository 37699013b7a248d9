#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

// An open-addressing table from 32-bit values to what an intersection needs to know of them:
// how often the value occurs in the second sequence, and where its last pairing stands. Sized once
// for the number of distinct values it may get, at most half full so that probe runs stay short; it
// never rehashes.
template <class Position> class TValueTable {
public:
    struct Entry {
        std::int32_t Value;
        std::uint32_t Count; // 0 marks a free slot: every stored value occurs at least once
        Position Last;
    };

    explicit TValueTable(std::size_t maxDistinct) {
        const std::size_t capacity =
            std::bit_ceil(maxDistinct < 8 ? std::size_t{16} : maxDistinct * 2);
        // calloc rather than new[]: a large block comes zeroed from the system as it is, and a
        // table of millions of slots is not cleared a second time by hand.
        slots_.reset(static_cast<Entry*>(std::calloc(capacity, sizeof(Entry))));
        if (!slots_) {
            throw std::bad_alloc();
        }
        mask_ = capacity - 1;
        shift_ = static_cast<unsigned>(64 - std::countr_zero(capacity));
    }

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

    // Starts loading the slot of a value that will be looked up soon. A table larger than the
    // cache misses on nearly every look-up, and a list walk cannot overlap those misses by
    // itself: the next node is only known once the current one is read.
    void Prefetch(std::int32_t value) const noexcept { __builtin_prefetch(&slots_[SlotOf(value)]); }

private:
    std::size_t SlotOf(std::int32_t value) const noexcept {
        // Fibonacci hashing: neighbouring values land far apart, and the high bits are taken.
        const std::uint64_t h =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift_);
    }

    struct Free {
        void operator()(Entry* slots) const noexcept { std::free(slots); }
    };
    static_assert(std::is_trivial_v<Entry>, "slots are used as calloc leaves them");

    std::unique_ptr<Entry[], Free> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
};
