#pragma once

#include "Intersection.h"
#include "ListTesting.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The intersection's known cases, which the model's tests run on the lists and the window's tests
// type in and read off the result line.
struct TIntersectionCase {
    const char* Name;
    Values_t First;
    Values_t Second;
    Values_t Matches;
    Values_t Result;
    // What the result line shows after the prefix; null when nothing is common.
    const char* Digits;

    std::string Text() const {
        return Digits != nullptr ? std::string(ResultPrefix) + Digits : std::string(NoCommonText);
    }
};

inline void PrintTo(const TIntersectionCase& c, std::ostream* os) {
    *os << c.Name;
}

inline const std::vector<TIntersectionCase>& IntersectionCases() {
    static const std::vector<TIntersectionCase> cases{
        {"InOrderOfFirst", {1, 2, 3}, {3, 4, 1}, {1, 3}, {1, 3}, "13"},
        {"LastOccurrenceDecides", {1, 3, 1}, {1, 3}, {1, 3, 1}, {3, 1}, "31"},
        {"LastOccurrenceDecidesAgain", {3, 1, 3}, {1, 3}, {3, 1, 3}, {1, 3}, "13"},
        {"EveryPairCounts", {5, 5}, {5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5}, "5"},
        {"Negative", {-1, 2}, {2, -1}, {-1, 2}, {-1, 2}, "-12"},
        {"Extremes",
         {INT32_MIN, 0, INT32_MAX},
         {INT32_MAX, INT32_MIN},
         {INT32_MIN, INT32_MAX},
         {INT32_MIN, INT32_MAX},
         "-21474836482147483647"},
        {"NothingCommon", {1, 2}, {3, 4}, {}, {}, nullptr},
        {"FirstEmpty", {}, {1}, {}, {}, nullptr},
        {"SecondEmpty", {1}, {}, {}, {}, nullptr},
        {"BothEmpty", {}, {}, {}, {}, nullptr},
    };
    return cases;
}
