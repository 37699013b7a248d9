// The intersection against known cases and the literal method, whole and a part at a time.
#include "Intersection.h"
#include "IntersectionCases.h"
#include "IntersectionRun.h"
#include "ListTesting.h"
#include "ReferenceComparison.h"
#include "SystemMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Every node of a list, so that a run can be shown to have left a list exactly as it was.
std::vector<const TNode*> Nodes(const TIntList& list) {
    // Addresses are gathered, not values, so a list rebuilt with equal values in new nodes would
    // still compare as different.
    std::vector<const TNode*> nodes;
    for (const TNode* node = list.First; node != nullptr; node = node->Next) {
        nodes.push_back(node);
    }
    return nodes;
}

std::string Prefixed(const char* digits) {
    return std::string(ResultPrefix) + digits;
}

class KnownIntersections : public ::testing::TestWithParam<TIntersectionCase> {
protected:
    // Filled afresh for each case; matches starts empty here, while RunInParts gives it a value of
    // its own to lose.
    TIntList first, second, matches, result;
};

TEST_P(KnownIntersections, GiveTheExpectedListsAndText) {
    const TIntersectionCase& c = GetParam();
    Fill(first, c.First);
    Fill(second, c.Second);
    // The 99 stands for an earlier result: it must give way when something is found and stay when
    // nothing is.
    Fill(result, {99});
    const auto firstNodes = Nodes(first);
    const auto secondNodes = Nodes(second);
    // Nodes() follows only First and Next, so a moved Last would escape it and is compared
    // separately.
    const TNode* firstLast = first.Last;
    const TNode* secondLast = second.Last;

    const bool found = BuildIntersection(first, second, matches, result);

    EXPECT_EQ(found, !c.Matches.empty());
    EXPECT_EQ(Elements(matches), c.Matches);
    EXPECT_EQ(Elements(result), found ? c.Result : Values_t{99});
    // ResultText needs the flag besides the list, because after a run that finds nothing result
    // still holds the old values.
    EXPECT_EQ(ResultText(found, result), c.Text());
    EXPECT_EQ(Nodes(first), firstNodes);
    EXPECT_EQ(Nodes(second), secondNodes);
    EXPECT_EQ(first.Last, firstLast);
    EXPECT_EQ(second.Last, secondLast);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnownIntersections, ::testing::ValuesIn(IntersectionCases()),
                         [](const auto& row) { return std::string(row.param.Name); });

// Taken in parts of any size, a run builds what it builds at once, and nothing the caller holds
// changes before its commit.
class RunInParts : public ::testing::TestWithParam<std::tuple<TIntersectionCase, std::size_t>> {
protected:
    TIntList first, second, matches, result;
};

TEST_P(RunInParts, GivesTheSameListsAsAtOnce) {
    const auto& [c, units] = GetParam();
    Fill(first, c.First);
    Fill(second, c.Second);
    Fill(matches, {98});
    Fill(result, {99});
    TIntersectionSpace space;
    TIntersectionRun run(first, second, MatchesCeiling, space);
    std::size_t parts = 0;
    // The body runs only after an Advance that left work to do, which is why Progress must stay
    // strictly below 1 in it and the old 98 and 99 must still be in place.
    while (!run.Advance(units)) {
        ++parts;
        // Bounds the loop, so a run that never ends fails the test instead of hanging it.
        ASSERT_LT(parts, 10000u);
        EXPECT_GE(run.Progress(), 0.0);
        EXPECT_LT(run.Progress(), 1.0);
        EXPECT_EQ(Elements(matches), Values_t{98});
        EXPECT_EQ(Elements(result), Values_t{99});
    }
    // Progress reaches 1 with the last Advance, before Commit hands anything over.
    EXPECT_EQ(run.Progress(), 1.0);
    TDroppedNodes dropped;
    run.Commit(matches, result, dropped);
    EXPECT_EQ(run.Found(), !c.Matches.empty());
    // Commit replaces matches in either case: with nothing in common the 98 goes and the list ends
    // empty, whereas result keeps its 99.
    EXPECT_EQ(Elements(matches), c.Matches);
    EXPECT_EQ(Elements(result), run.Found() ? c.Result : Values_t{99});
    EXPECT_EQ(Elements(first), c.First);
    EXPECT_EQ(Elements(second), c.Second);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunInParts,
                         ::testing::Combine(::testing::ValuesIn(IntersectionCases()),
                                            ::testing::Values(1u, 3u, 4096u)),
                         [](const auto& row) {
                             // The units are part of the name because each case runs with 1, 3 and
                             // 4096, and test names within a suite must differ.
                             return std::string(std::get<0>(row.param).Name) + "_" +
                                    std::to_string(std::get<1>(row.param));
                         });

// A run dropped at any step, or failing for want of memory at any allocation, leaves every list
// as it was and hands back all it built.
class RunDropped : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        Fill(first, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3});
        Fill(second, {5, 3, 5, 8, 9, 7, 9, 3, 2});
        Fill(matches, {98});
        Fill(result, {99});
    }
    // Runs even when a test body ends early, so an armed allocation failure doesn't reach the next
    // test.
    void TearDown() override { StopFailingAllocations(); }

    void ExpectUnchanged() {
        EXPECT_EQ(Elements(first), (Values_t{3, 1, 4, 1, 5, 9, 2, 6, 5, 3}));
        EXPECT_EQ(Elements(second), (Values_t{5, 3, 5, 8, 9, 7, 9, 3, 2}));
        EXPECT_EQ(Elements(matches), Values_t{98});
        EXPECT_EQ(Elements(result), Values_t{99});
    }

    TIntList first, second, matches, result;
};

TEST_P(RunDropped, AfterSomeParts) {
    {
        // The inner block ends the run and its space before the lists are checked, so their
        // destructors are covered by the check too.
        TIntersectionSpace space;
        TIntersectionRun run(first, second, MatchesCeiling, space);
        for (std::size_t i = 0; i < GetParam(); ++i) {
            // The answer is ignored on purpose of the count alone: 0 drops a run that never
            // advanced, and a high count may go on calling after the work is done.
            run.Advance(1);
        }
        TDroppedNodes dropped;
        run.Drop(dropped);
    }
    ExpectUnchanged();
}

TEST_P(RunDropped, WhenMemoryRunsOut) {
    TIntersectionSpace space;
    TIntersectionRun run(first, second, MatchesCeiling, space);
    // Armed once the space and the run exist, so that the failure falls inside Advance, where the
    // try block can catch it.
    FailAllocationAfter(GetParam());
    bool failed = false;
    try {
        while (!run.Advance(2)) {
        }
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    // Must come before the checks and before Drop or Commit: Elements and the expected vectors
    // allocate memory themselves.
    StopFailingAllocations();
    TDroppedNodes dropped;
    if (failed) {
        // Advance was cut off by the exception part of the way through, and the run must still be
        // fit to drop.
        run.Drop(dropped);
        ExpectUnchanged();
    } else {
        // Past the last allocation: the run ends as usual.
        run.Commit(matches, result, dropped);
        // The common values stand in the order of their last places in first: 9 at index 5, 2 at
        // 6, 5 at 8 and 3 at 9; 1, 4 and 6 are not in second.
        EXPECT_EQ(ResultText(run.Found(), result), Prefixed("9253"));
    }
}

// The end of Range is excluded, so the points are 0 to 39; they serve as a number of steps in one
// test and of allocations in the other.
INSTANTIATE_TEST_SUITE_P(Points, RunDropped, ::testing::Range(std::size_t{0}, std::size_t{40}));

class AgreesWithReference : public ::testing::TestWithParam<TRandomShape> {};

TEST_P(AgreesWithReference, OnRandomLists) {
    const TRandomShape& shape = GetParam();
    const int above = CompareWithReference(shape);
    // Holds for the ceilings 0, 1 and 20 below; without the check, such a shape could pass without
    // ever leaving the ordinary path.
    if (shape.Ceiling < 100) {
        EXPECT_GT(above, 100); // the rounds did reach past the ceiling
    }
}

// Across the ceiling on the pairs as well: below it matches is the literal one; above it each
// element of first with a partner enters once. Either way the report, result and its order are
// the literal algorithm's.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AgreesWithReference,
    ::testing::Values(TRandomShape{"ManyDuplicates", 0, 4, 12, true},
                      TRandomShape{"SomeDuplicates", -20, 20, 40, true},
                      TRandomShape{"FewDuplicates", -1000000, 1000000, 60, true},
                      TRandomShape{"CeilingZero", -3, 3, 30, false, 0},
                      TRandomShape{"CeilingOne", -3, 3, 30, false, 1},
                      TRandomShape{"CeilingTwenty", -3, 3, 30, false, 20},
                      TRandomShape{"TheProgramsCeiling", -3, 3, 30, false, MatchesCeiling},
                      TRandomShape{"ManyDuplicatesKeptSpace", 0, 4, 12, true, MatchesCeiling, true},
                      TRandomShape{"FewDuplicatesKeptSpace", -1000000, 1000000, 200, true,
                                   MatchesCeiling, true}),
    [](const auto& row) { return std::string(row.param.Name); });

class IntersectionRuns : public ::testing::Test {
protected:
    // Shared by successive runs within one test, so each later run meets what the earlier one
    // left.
    TIntList first, second, matches, result;
};

TEST_F(IntersectionRuns, SecondRunGivesTheSameResult) {
    Fill(first, {4, 2, 4, 7});
    Fill(second, {7, 4, 4});
    const bool once = BuildIntersection(first, second, matches, result);
    const std::string text = ResultText(once, result);
    const Values_t entries = Elements(matches);
    // matches and result still hold the first run's values; a run that appended to them would end
    // with more entries than before.
    const bool twice = BuildIntersection(first, second, matches, result);
    EXPECT_EQ(once, twice);
    EXPECT_EQ(Elements(matches), entries);
    EXPECT_EQ(ResultText(twice, result), text);
    // The last 4 of first is at index 2, ahead of 7 at index 3, and 2 has no partner.
    EXPECT_EQ(text, Prefixed("47"));
}

TEST_F(IntersectionRuns, AppendingAfterARunContinuesEachList) {
    Fill(first, {1, 2});
    Fill(second, {3});
    EXPECT_FALSE(BuildIntersection(first, second, matches, result));
    // Appending relies on the list's end being intact after a run. With 3 and 2 added, the lists
    // share 2 and 3, shown in the order of first.
    AppendValue(first, 3);
    AppendValue(second, 2);
    EXPECT_EQ(Elements(first), (Values_t{1, 2, 3}));
    EXPECT_EQ(Elements(second), (Values_t{3, 2}));
    const bool found = BuildIntersection(first, second, matches, result);
    EXPECT_EQ(ResultText(found, result), Prefixed("23"));
}

TEST_F(IntersectionRuns, ResultIsKeptWhenANewRunFindsNothing) {
    Fill(first, {1});
    Fill(second, {1});
    ASSERT_TRUE(BuildIntersection(first, second, matches, result));
    // Fill replaces what second held; were the 1 still there, the next run would find it again.
    Fill(second, {2});
    EXPECT_FALSE(BuildIntersection(first, second, matches, result));
    // The single match of the first run is gone, and the list is back to not started rather than
    // merely out of date.
    EXPECT_FALSE(matches.Started);
    EXPECT_EQ(Elements(result), (Values_t{1}));
}

} // namespace
