// The list model's cases that take seconds, or that a leak checker would take minutes over: long
// lists, and one value repeated until its pairs number ten billion.
#include "Intersection.h"
#include "ListTesting.h"
#include "ReferenceComparison.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A recursive release would need one stack frame per node and overflow long before the end.
TEST(IntListLong, ClearingTenMillionNodesDoesNotExhaustTheStack) {
    constexpr std::int32_t count = 10'000'000;
    TIntList list;
    for (std::int32_t i = 0; i < count; ++i) {
        AppendValue(list, i);
    }
    EXPECT_EQ(list.Last->Value, count - 1);
    ClearList(list);
    EXPECT_FALSE(list.Started);
    EXPECT_EQ(list.First, nullptr);
}

// Everything the lists allocate comes back: the leak checkers run this with long lists that
// are intersected again and again, then cleared.
TEST(IntersectionMemory, LongListsIntersectedRepeatedlyAndCleared) {
    constexpr std::int32_t count = 1'000'000;
    TIntList first, second, matches, result;
    for (std::int64_t i = 0; i < count; ++i) {
        // Every value below count / 2 twice in the first list; every value below count once in
        // the second, in a scrambled order.
        AppendValue(first, static_cast<std::int32_t>(i % (count / 2)));
        AppendValue(second, static_cast<std::int32_t>(i * 104729 % count));
    }
    std::size_t shown = 0;
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(BuildIntersection(first, second, matches, result));
        shown = ResultText(true, result).size();
    }
    EXPECT_GT(shown, ResultPrefix.size());
    AppendValue(second, -1);
    EXPECT_TRUE(BuildIntersection(first, second, matches, result));
    ClearList(first);
    ClearList(second);
    ClearList(matches);
    ClearList(result);
    EXPECT_FALSE(first.Started || second.Started || matches.Started || result.Started);
}

// One value 100,000 times in each list: 10^10 pairs, which must neither be built nor freeze.
TEST(IntersectionBounded, OneValueRepeatedInBothLists) {
    TIntList first, second, matches, result;
    for (int i = 0; i < 100000; ++i) {
        AppendValue(first, 7);
        AppendValue(second, 7);
    }
    ASSERT_TRUE(BuildIntersection(first, second, matches, result));
    EXPECT_EQ(Elements(result), Values_t{7});
    EXPECT_LE(Elements(matches).size(), Elements(first).size());
    EXPECT_EQ(ResultText(true, result), std::string(ResultPrefix) + "7");
}

// Long random lists with many duplicates against the obvious quadratic method.
TEST(IntersectionLong, LongRandomListsAgreeWithReference) {
    CompareWithReference(TRandomShape{"LongWithManyDuplicates", -50, 50, 300});
}

} // namespace
