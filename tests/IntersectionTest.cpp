#include "Intersection.h"
#include "ListTesting.h"
#include "ReferenceIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Every node of a list, so that a run can be shown to have left a list exactly as it was.
std::vector<const TNode*> Nodes(const TIntList& list) {
    std::vector<const TNode*> nodes;
    for (const TNode* node = list.First; node != nullptr; node = node->Next) {
        nodes.push_back(node);
    }
    return nodes;
}

struct Case {
    const char* name;
    Values_t first;
    Values_t second;
    Values_t matches;
    Values_t result;
    std::string text;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string Prefixed(const char* digits) {
    return std::string(ResultPrefix) + digits;
}

class IntersectionCases : public ::testing::TestWithParam<Case> {
protected:
    TIntList first, second, matches, result;
};

TEST_P(IntersectionCases, GiveTheExpectedListsAndText) {
    const Case& c = GetParam();
    Fill(first, c.first);
    Fill(second, c.second);
    Fill(result, {99});
    const auto firstNodes = Nodes(first);
    const auto secondNodes = Nodes(second);
    const TNode* firstLast = first.Last;
    const TNode* secondLast = second.Last;

    const bool found = BuildIntersection(first, second, matches, result);

    EXPECT_EQ(found, !c.matches.empty());
    EXPECT_EQ(Elements(matches), c.matches);
    EXPECT_EQ(Elements(result), found ? c.result : Values_t{99});
    EXPECT_EQ(ResultText(found, result), c.text);
    EXPECT_EQ(Nodes(first), firstNodes);
    EXPECT_EQ(Nodes(second), secondNodes);
    EXPECT_EQ(first.Last, firstLast);
    EXPECT_EQ(second.Last, secondLast);
}

const std::string none(NoCommonText);

INSTANTIATE_TEST_SUITE_P(
    Known, IntersectionCases,
    ::testing::Values(
        Case{"InOrderOfFirst", {1, 2, 3}, {3, 4, 1}, {1, 3}, {1, 3}, Prefixed("13")},
        Case{"LastOccurrenceDecides", {1, 3, 1}, {1, 3}, {1, 3, 1}, {3, 1}, Prefixed("31")},
        Case{"LastOccurrenceDecidesAgain", {3, 1, 3}, {1, 3}, {3, 1, 3}, {1, 3}, Prefixed("13")},
        Case{"EveryPairCounts", {5, 5}, {5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5}, Prefixed("5")},
        Case{"Negative", {-1, 2}, {2, -1}, {-1, 2}, {-1, 2}, Prefixed("-12")},
        Case{"Extremes",
             {INT32_MIN, 0, INT32_MAX},
             {INT32_MAX, INT32_MIN},
             {INT32_MIN, INT32_MAX},
             {INT32_MIN, INT32_MAX},
             Prefixed("-21474836482147483647")},
        Case{"NothingCommon", {1, 2}, {3, 4}, {}, {}, none},
        Case{"FirstEmpty", {}, {1}, {}, {}, none}, Case{"SecondEmpty", {1}, {}, {}, {}, none},
        Case{"BothEmpty", {}, {}, {}, {}, none}),
    [](const auto& row) { return std::string(row.param.name); });

// Random pairs of lists against the obvious quadratic method; small ranges give many duplicates,
// wide ones few, and the extremes check that no value is special.
struct RandomShape {
    const char* name;
    std::int32_t low;
    std::int32_t high;
    int maxLength;
};

void PrintTo(const RandomShape& shape, std::ostream* os) {
    *os << shape.name;
}

class AgreesWithReference : public ::testing::TestWithParam<RandomShape> {};

TEST_P(AgreesWithReference, OnRandomLists) {
    const RandomShape& shape = GetParam();
    std::mt19937 random(20261215u);
    std::uniform_int_distribution<std::int32_t> value(shape.low, shape.high);
    std::uniform_int_distribution<int> length(0, shape.maxLength);
    std::uniform_int_distribution<int> extreme(0, 9);

    TIntList first, second, matches, result, expectedMatches, expectedResult;
    for (int round = 0; round < 3000; ++round) {
        const auto draw = [&] {
            Values_t values(static_cast<std::size_t>(length(random)));
            for (std::int32_t& v : values) {
                const int pick = extreme(random);
                v = pick == 0 ? INT32_MIN : pick == 1 ? INT32_MAX : value(random);
            }
            return values;
        };
        const Values_t a = draw();
        const Values_t b = draw();
        Fill(first, a);
        Fill(second, b);
        Fill(result, {round});
        Fill(expectedResult, {round});

        const bool found = BuildIntersection(first, second, matches, result);
        const bool expected = ReferenceIntersection(first, second, expectedMatches, expectedResult);

        ASSERT_EQ(found, expected) << "round " << round;
        ASSERT_EQ(Elements(matches), Elements(expectedMatches)) << "round " << round;
        ASSERT_EQ(Elements(result), Elements(expectedResult)) << "round " << round;
        ASSERT_EQ(Elements(first), a);
        ASSERT_EQ(Elements(second), b);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AgreesWithReference,
                         ::testing::Values(RandomShape{"ManyDuplicates", 0, 4, 12},
                                           RandomShape{"SomeDuplicates", -20, 20, 40},
                                           RandomShape{"FewDuplicates", -1000000, 1000000, 60}),
                         [](const auto& row) { return std::string(row.param.name); });

// Across the ceiling on the pairs: below it matches is the literal one; above it each element of
// first with a partner enters once. Either way the report, result and its order are the literal
// algorithm's.
struct CeilingCase {
    const char* name;
    std::size_t ceiling;
};

void PrintTo(const CeilingCase& c, std::ostream* os) {
    *os << c.name;
}

class AcrossTheCeiling : public ::testing::TestWithParam<CeilingCase> {};

TEST_P(AcrossTheCeiling, AgreesWithReference) {
    const std::size_t ceiling = GetParam().ceiling;
    std::mt19937 random(4242u);
    std::uniform_int_distribution<std::int32_t> value(-3, 3);
    std::uniform_int_distribution<int> length(0, 30);
    TIntList first, second, matches, result, expectedMatches, expectedResult;
    int above = 0;
    for (int round = 0; round < 3000; ++round) {
        const auto lengthOfA = static_cast<std::size_t>(length(random));
        const auto lengthOfB = static_cast<std::size_t>(length(random));
        const Values_t a = RandomValues(random, lengthOfA, value);
        const Values_t b = RandomValues(random, lengthOfB, value);
        Fill(first, a);
        Fill(second, b);
        Fill(result, {round});
        Fill(expectedResult, {round});

        const bool found = BuildIntersection(first, second, matches, result, ceiling);
        const bool expected = ReferenceIntersection(first, second, expectedMatches, expectedResult);

        ASSERT_EQ(found, expected) << "round " << round;
        ASSERT_EQ(Elements(result), Elements(expectedResult)) << "round " << round;
        const Values_t pairs = Elements(expectedMatches);
        if (pairs.size() <= ceiling) {
            ASSERT_EQ(Elements(matches), pairs) << "round " << round;
        } else {
            ++above;
            Values_t partnered;
            for (std::int32_t v : a) {
                if (std::find(b.begin(), b.end(), v) != b.end()) {
                    partnered.push_back(v);
                }
            }
            ASSERT_EQ(Elements(matches), partnered) << "round " << round;
        }
    }
    if (ceiling < 100) {
        EXPECT_GT(above, 100); // the rounds did reach past the ceiling
    }
}

INSTANTIATE_TEST_SUITE_P(Ceilings, AcrossTheCeiling,
                         ::testing::Values(CeilingCase{"Zero", 0}, CeilingCase{"One", 1},
                                           CeilingCase{"Twenty", 20},
                                           CeilingCase{"TheProgramsOwn", MatchesCeiling}),
                         [](const auto& row) { return std::string(row.param.name); });

class IntersectionRuns : public ::testing::Test {
protected:
    TIntList first, second, matches, result;
};

TEST_F(IntersectionRuns, SecondRunGivesTheSameResult) {
    Fill(first, {4, 2, 4, 7});
    Fill(second, {7, 4, 4});
    const bool once = BuildIntersection(first, second, matches, result);
    const std::string text = ResultText(once, result);
    const Values_t entries = Elements(matches);
    const bool twice = BuildIntersection(first, second, matches, result);
    EXPECT_EQ(once, twice);
    EXPECT_EQ(Elements(matches), entries);
    EXPECT_EQ(ResultText(twice, result), text);
    EXPECT_EQ(text, Prefixed("47"));
}

TEST_F(IntersectionRuns, AppendingAfterARunContinuesEachList) {
    Fill(first, {1, 2});
    Fill(second, {3});
    EXPECT_FALSE(BuildIntersection(first, second, matches, result));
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
    Fill(second, {2});
    EXPECT_FALSE(BuildIntersection(first, second, matches, result));
    EXPECT_FALSE(matches.Started);
    EXPECT_EQ(Elements(result), (Values_t{1}));
}

TEST(ResultTextFixed, PrefixIsTenCharactersEndingInABlank) {
    // Ten characters; in UTF-8 each of the six Cyrillic letters takes two bytes.
    EXPECT_EQ(ResultPrefix.size(), 6u * 2u + 4u);
    EXPECT_EQ(ResultPrefix.back(), ' ');
    EXPECT_EQ(ResultPrefix, "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA L: ");
}

} // namespace
