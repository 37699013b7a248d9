#pragma once

#include "Intersection.h"
#include "IntersectionRun.h"
#include "ListTesting.h"
#include "ReferenceIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>

// Pairs of random lists: values from Low to High, with INT32_MIN and INT32_MAX a tenth of the time
// each when Extremes is set; lengths from 0 to MaxLength. Small ranges give many duplicates, wide
// ones few, and the extremes check that no value is special. Ceiling is the one the run is given.
// With KeptSpace, every run lays out its workspace where the last one did, as the window's runs
// do: what a longer run left behind must never show in a shorter one's result.
struct TRandomShape {
    const char* Name;
    std::int32_t Low;
    std::int32_t High;
    int MaxLength;
    bool Extremes = false;
    std::size_t Ceiling = MatchesCeiling;
    bool KeptSpace = false;
};

inline void PrintTo(const TRandomShape& shape, std::ostream* os) {
    *os << shape.Name;
}

// Runs 3,000 random pairs of lists of the shape through BuildIntersection and through the obvious
// quadratic method, which must agree in the report, in matches and in result (and its order), and
// leave both lists as they were. Above the ceiling matches is shorter: each element of first with
// a partner enters once. Stops at the first round that disagrees and reports it as a failure;
// returns how many rounds had more pairs than the ceiling.
inline int CompareWithReference(const TRandomShape& shape) {
    std::mt19937 random(20261215u);
    std::uniform_int_distribution<std::int32_t> value(shape.Low, shape.High);
    std::uniform_int_distribution<int> length(0, shape.MaxLength);
    std::uniform_int_distribution<int> extreme(0, 9);
    const auto draw = [&] {
        Values_t values(static_cast<std::size_t>(length(random)));
        for (std::int32_t& v : values) {
            const int pick = shape.Extremes ? extreme(random) : 9;
            v = pick == 0 ? INT32_MIN : pick == 1 ? INT32_MAX : value(random);
        }
        return values;
    };

    TIntList first, second, matches, result, expectedMatches, expectedResult;
    TIntersectionSpace space;
    int above = 0;
    for (int round = 0; round < 3000; ++round) {
        const Values_t a = draw();
        const Values_t b = draw();
        Fill(first, a);
        Fill(second, b);
        Fill(result, {round});
        Fill(expectedResult, {round});

        TIntersectionSpace fresh;
        const bool found =
            TIntersectionRun(first, second, shape.Ceiling, shape.KeptSpace ? space : fresh)
                .Finish(matches, result);
        const bool expected = ReferenceIntersection(first, second, expectedMatches, expectedResult);

        const auto fail = [&](const char* what) {
            ADD_FAILURE() << what << " differs in round " << round;
            return above;
        };
        if (found != expected) {
            return fail("the report");
        }
        if (Elements(result) != Elements(expectedResult)) {
            return fail("result");
        }
        Values_t pairs = Elements(expectedMatches);
        if (pairs.size() > shape.Ceiling) {
            ++above;
            pairs.clear();
            for (std::int32_t v : a) {
                if (std::find(b.begin(), b.end(), v) != b.end()) {
                    pairs.push_back(v);
                }
            }
        }
        if (Elements(matches) != pairs) {
            return fail("matches");
        }
        if (Elements(first) != a || Elements(second) != b) {
            return fail("an input list");
        }
    }
    return above;
}
