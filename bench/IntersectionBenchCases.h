// What the intersection's benchmarks run on: the inputs, and the limit a hash-based method is held
// against.
#pragma once

#include "Intersection.h"
#include "ListTesting.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Keeps a result that nothing reads, and the memory work before it, from being optimised away or
// moved past the clock.
template <typename T> inline void Keep(const T& value) {
    asm volatile("" : : "g"(value) : "memory");
}

enum Distribution : std::int64_t {
    Duplicates = 0, // values drawn from a range as large as the list
    Distinct = 1,   // distinct values; half of the second list is in the first
};

struct Input {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> second;
};

inline Input MakeInput(std::int64_t distribution, std::size_t size) {
    std::mt19937 random(12345u);
    Input input;
    input.first.resize(size);
    input.second.resize(size);
    if (distribution == Duplicates) {
        std::uniform_int_distribution<std::int32_t> value(0, static_cast<std::int32_t>(size) - 1);
        for (std::size_t i = 0; i < size; ++i) {
            input.first[i] = value(random);
            input.second[i] = value(random);
        }
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            input.first[i] = static_cast<std::int32_t>(i);
            // Even positions take a value of the first list, odd ones a value outside it.
            input.second[i] = static_cast<std::int32_t>(i % 2 == 0 ? i : size + i);
        }
        std::shuffle(input.first.begin(), input.first.end(), random);
        std::shuffle(input.second.begin(), input.second.end(), random);
    }
    return input;
}

// The limit for this approach: a flat open-addressing set over two plain vectors. Every value of
// the second goes in; the first is walked backwards and each value of the second is kept the first
// time it is met, then the kept values are reversed. The buffers are allocated once and reused,
// so that no allocator's page-fault policy enters the figure; clearing them is part of the work.
class FlatSetIntersection {
public:
    const std::vector<std::int32_t>& Run(const std::vector<std::int32_t>& first,
                                         const std::vector<std::int32_t>& second) {
        const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(second.size() * 2, 16));
        if (slots_.size() < capacity) {
            slots_.resize(capacity);
        }
        std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(capacity), 0);
        mask_ = capacity - 1;
        shift_ = static_cast<unsigned>(64 - std::countr_zero(capacity));
        for (std::int32_t value : second) {
            std::uint64_t& slot = Slot(value);
            slot = Present | static_cast<std::uint32_t>(value);
        }
        kept_.clear();
        for (auto it = first.rbegin(); it != first.rend(); ++it) {
            std::uint64_t& slot = Slot(*it);
            if ((slot & Present) != 0 && (slot & Taken) == 0) {
                slot |= Taken;
                kept_.push_back(*it);
            }
        }
        std::reverse(kept_.begin(), kept_.end());
        return kept_;
    }

private:
    static constexpr std::uint64_t Present = std::uint64_t{1} << 32;
    static constexpr std::uint64_t Taken = std::uint64_t{1} << 33;

    // The slot holding value, or the free slot where it would go.
    std::uint64_t& Slot(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        std::size_t slot = static_cast<std::size_t>(
            (static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15ull) >> shift_);
        while ((slots_[slot] & Present) != 0 && static_cast<std::uint32_t>(slots_[slot]) != bits) {
            slot = (slot + 1) & mask_;
        }
        return slots_[slot];
    }

    std::vector<std::uint64_t> slots_;
    std::vector<std::int32_t> kept_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
};

// The limit over the lists themselves: both walked into vectors, then intersected by the flat set
// above. With Fresh, every run takes new vectors and a new table, as a first run takes new pages;
// otherwise they are reused, as by a second run.
class FlatListLimit {
public:
    std::size_t Run(const TIntList& first, const TIntList& second, bool fresh) {
        if (fresh) {
            FlatListLimit once;
            return once.Run(first, second, false);
        }
        Walk(second, second_);
        Walk(first, first_);
        return set_.Run(first_, second_).size();
    }

private:
    static void Walk(const TIntList& list, std::vector<std::int32_t>& values) {
        values.clear();
        for (std::int32_t value : Values(list)) {
            values.push_back(value);
        }
    }

    std::vector<std::int32_t> first_;
    std::vector<std::int32_t> second_;
    FlatSetIntersection set_;
};

inline bool Linear(const TIntList& first, const TIntList& second, TIntList& matches,
                   TIntList& result) {
    return BuildIntersection(first, second, matches, result);
}

inline const std::vector<std::int64_t> distributions{Duplicates, Distinct};
