// The list operations: appending, finishing, clearing, joining, and freeing dropped nodes.
#include "IntList.h"
#include "ListTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks what every operation must keep: Started mirrors First, the chain from First ends at
// Last, and an empty list has no positions.
void ExpectWellFormed(const TIntList& list) {
    EXPECT_EQ(list.Started, list.First != nullptr);
    if (!list.Started) {
        EXPECT_EQ(list.Last, nullptr);
        return;
    }
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(list.Last, nullptr);
    const TNode* node = list.First;
    while (node->Next != nullptr) {
        node = node->Next;
    }
    // A Last left on an earlier node, or on a node outside the chain, fails here even if the
    // values read correctly.
    EXPECT_EQ(node, list.Last);
}

class IntListTest : public ::testing::Test {
protected:
    // Checking after each value pins a broken link to the append that made it.
    void Append(std::initializer_list<std::int32_t> values) {
        for (std::int32_t value : values) {
            AppendValue(list, value);
            ExpectWellFormed(list);
        }
    }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty list.
    TIntList list;
};

TEST_F(IntListTest, StartsEmptyAndNotStarted) {
    ExpectWellFormed(list);
    EXPECT_FALSE(list.Started);
    EXPECT_TRUE(Elements(list).empty());
}

TEST_F(IntListTest, OneElementIsBothFirstAndLast) {
    Append({42});
    EXPECT_TRUE(list.Started);
    EXPECT_EQ(list.First, list.Last);
    EXPECT_EQ(list.First->Next, nullptr);
    EXPECT_EQ(list.First->Value, 42);
}

TEST_F(IntListTest, KeepsTheOrderOfAppending) {
    Append({1, 2, 3});
    EXPECT_EQ(Elements(list), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(IntListTest, FinishingAnEmptyListChangesNothing) {
    FinishList(list);
    ExpectWellFormed(list);
    EXPECT_FALSE(list.Started);
    EXPECT_EQ(list.First, nullptr);
}

TEST_F(IntListTest, FinishingTwiceIsFinishingOnce) {
    Append({1, 2});
    // The node itself is remembered, since equal values alone would not show that finishing kept
    // the same last node.
    const TNode* last = list.Last;
    FinishList(list);
    FinishList(list);
    ExpectWellFormed(list);
    EXPECT_EQ(list.Last, last);
    EXPECT_EQ(Elements(list), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(IntListTest, AppendingAfterFinishingContinuesTheList) {
    Append({1, 2});
    FinishList(list);
    Append({9});
    EXPECT_EQ(Elements(list), (std::vector<std::int32_t>{1, 2, 9}));
}

TEST_F(IntListTest, ClearingStartsANewList) {
    Append({1, 2, 3});
    ClearList(list);
    ExpectWellFormed(list);
    EXPECT_FALSE(list.Started);
    // A Last still pointing into the old chain would hang the 7 there and leave First without it.
    Append({7});
    EXPECT_EQ(Elements(list), (std::vector<std::int32_t>{7}));
}

TEST_F(IntListTest, ClearingAnEmptyListIsHarmless) {
    ClearList(list);
    ClearList(list);
    ExpectWellFormed(list);
    EXPECT_FALSE(list.Started);
}

TEST_F(IntListTest, ReadingLeavesTheAppendPositionAlone) {
    Append({4, 5});
    std::int64_t sum = 0;
    // Reading must walk with a position of its own: had it moved Last, the 6 appended below would
    // not land after the 5.
    for (std::int32_t value : Values(list)) {
        sum += value;
    }
    EXPECT_EQ(sum, 9);
    Append({6});
    EXPECT_EQ(Elements(list), (std::vector<std::int32_t>{4, 5, 6}));
}

// A list built aside joins another whole: every order of empty and filled lists.
struct JoinCase {
    const char* name;
    Values_t head;
    Values_t tail;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// JoinCase.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class AppendListTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(AppendListTest, JoinsTheTailWholeAndEmptiesIt) {
    const JoinCase& c = GetParam();
    TIntList head, tail;
    Fill(head, c.head);
    Fill(tail, c.tail);
    AppendList(head, tail);
    ExpectWellFormed(head);
    ExpectWellFormed(tail);
    // The expected order comes from the parameters, not from the lists, which the join has
    // changed: BothFilled gives 3, 4, 1, 2, 5.
    Values_t joined = c.head;
    joined.insert(joined.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Elements(head), joined);
    // The tail must let go of its nodes, so that they belong to one list only.
    EXPECT_FALSE(tail.Started);
    // The joined list goes on growing at its end.
    AppendValue(head, 99);
    // In EmptyTail and BothEmpty this also shows that joining an empty tail did not spoil the
    // head's Last.
    joined.push_back(99);
    EXPECT_EQ(Elements(head), joined);
}

INSTANTIATE_TEST_SUITE_P(Joins, AppendListTest,
                         ::testing::Values(JoinCase{"BothEmpty", {}, {}},
                                           JoinCase{"IntoEmpty", {}, {1, 2}},
                                           JoinCase{"EmptyTail", {3}, {}},
                                           JoinCase{"BothFilled", {3, 4}, {1, 2, 5}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A list dropped for later is empty at once; its nodes are freed a part at a time, and a list
// dropped meanwhile after them.
TEST_F(IntListTest, DroppedNodesAreFreedInParts) {
    Append({1, 2, 3, 4, 5});
    TDroppedNodes dropped;
    // All five nodes move to dropped here, and the list can be used again before any of them is
    // freed.
    ClearList(list, dropped);
    ExpectWellFormed(list);
    EXPECT_FALSE(list.Started);
    EXPECT_FALSE(dropped.Empty());
    // True means that nodes still wait: two of the five are freed and three remain.
    EXPECT_TRUE(dropped.FreeSome(2));
    Append({6, 7});
    ClearList(list, dropped);
    Append({8});
    // The 6 and 7 dropped meanwhile made five again, so freeing four leaves one.
    EXPECT_TRUE(dropped.FreeSome(4));
    // The last node goes and the answer turns false; asking again once empty also gives false.
    EXPECT_FALSE(dropped.FreeSome(1));
    EXPECT_TRUE(dropped.Empty());
    EXPECT_FALSE(dropped.FreeSome(1));
    // The 8 was appended after the second drop and must survive all the freeing.
    EXPECT_EQ(Elements(list), (std::vector<std::int32_t>{8}));
}

TEST_F(IntListTest, KeepsTheExtremeValues) {
    // No value is reserved as a marker: the ends of the range, -1 and 0 are stored like any other.
    Append({INT32_MIN, -1, 0, INT32_MAX});
    EXPECT_EQ(Elements(list), (std::vector<std::int32_t>{INT32_MIN, -1, 0, INT32_MAX}));
}

} // namespace
