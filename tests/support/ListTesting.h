#pragma once

#include "IntList.h"

#include <cstdint>
#include <vector>

// Lists as plain vectors, for the list model's tests, the soak test and the benchmarks.
using Values_t = std::vector<std::int32_t>;

inline Values_t Elements(const TIntList& list) {
    return {Values(list).begin(), Values(list).end()};
}

// Makes list hold exactly values.
inline void Fill(TIntList& list, const Values_t& values) {
    ClearList(list);
    for (std::int32_t value : values) {
        AppendValue(list, value);
    }
}
