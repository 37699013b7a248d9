#pragma once

#include "IntList.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Lists as plain vectors, for the list model's tests, the soak test and the benchmarks.
using Values_t = std::vector<std::int32_t>;

inline Values_t Elements(const TIntList& list) {
    return {Values(list).begin(), Values(list).end()};
}

// count values drawn from value.
inline Values_t RandomValues(std::mt19937& random, std::size_t count,
                             std::uniform_int_distribution<std::int32_t>& value) {
    Values_t values(count);
    for (std::int32_t& v : values) {
        v = value(random);
    }
    return values;
}

// Makes list hold exactly values.
inline void Fill(TIntList& list, const Values_t& values) {
    ClearList(list);
    for (std::int32_t value : values) {
        AppendValue(list, value);
    }
}
