// The intersection's workspace: the table's colliding values and its reset for the next run, and
// the values laid out in blocks.
#include "ValueTable.h"
#include "IntersectionRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Where the slots of a table stand, learnt through Slot alone while the table is empty: the slot
// an empty table gives a value is where that value's look-up starts, and the lowest of those
// slots is the table's first.
class SlotMap {
public:
    explicit SlotMap(TValueTable& table) : table_(table) {
        base_ = &table.Slot(0);
        for (std::int32_t v = 1; v < 10000; ++v) {
            base_ = std::min(base_, static_cast<const TValueTable::Entry*>(&table.Slot(v)));
        }
    }

    std::size_t IndexOf(const TValueTable::Entry& entry) const {
        return static_cast<std::size_t>(&entry - base_);
    }

    // count values whose look-ups all start at slot home; asked while the table is empty.
    std::vector<std::int32_t> ValuesStartingAt(std::size_t home, std::size_t count) const {
        std::vector<std::int32_t> values;
        for (std::int32_t v = -100000; values.size() < count; ++v) {
            if (IndexOf(table_.Slot(v)) == home) {
                values.push_back(v);
            }
        }
        return values;
    }

private:
    TValueTable& table_;
    const TValueTable::Entry* base_;
};

struct ProbeCase {
    const char* name;
    std::size_t home;      // where the colliding values start (the last slot wraps around)
    std::size_t colliding; // how many values share that start
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueTableProbes : public ::testing::TestWithParam<ProbeCase> {
protected:
    TValueTable table{8}; // 16 slots, for at most 8 values
};

TEST_P(ValueTableProbes, CountsEachCollidingValueApart) {
    const ProbeCase& c = GetParam();
    ASSERT_EQ(table.Capacity(), 16u);
    const std::size_t home = c.home == SIZE_MAX ? table.Capacity() - 1 : c.home;
    const SlotMap slots(table);
    const std::vector<std::int32_t> values = slots.ValuesStartingAt(home, c.colliding + 1);
    const std::int32_t absent = values.back();

    for (std::size_t i = 0; i < c.colliding; ++i) {
        for (std::size_t times = 0; times <= i; ++times) {
            table.CountValue(values[i]);
        }
    }
    for (std::size_t i = 0; i < c.colliding; ++i) {
        const TValueTable::Entry& entry = table.Slot(values[i]);
        EXPECT_EQ(entry.Value, values[i]);
        EXPECT_EQ(entry.Count, i + 1) << "value " << i;
        // The run of probes stands right after the home slot, wrapping past the last slot.
        EXPECT_EQ(slots.IndexOf(entry), (home + i) % table.Capacity()) << "value " << i;
    }
    // A value never counted is told apart at the end of the whole run: its slot is the free one.
    const TValueTable::Entry& free = table.Slot(absent);
    EXPECT_EQ(free.Count, 0u);
    EXPECT_EQ(slots.IndexOf(free), (home + c.colliding) % table.Capacity());

    // The mark for values met in the first list leaves the counts readable.
    TValueTable::Entry& first = table.Slot(values[0]);
    first.Count |= TValueTable::Met;
    EXPECT_EQ(table.Slot(values[0]).Count & ~TValueTable::Met, 1u);
}

INSTANTIATE_TEST_SUITE_P(Runs, ValueTableProbes,
                         ::testing::Values(ProbeCase{"Alone", 3, 1}, ProbeCase{"Pair", 3, 2},
                                           ProbeCase{"WrapAroundAtTheLastSlot", SIZE_MAX, 4},
                                           ProbeCase{"FullRunOfEight", 5, 8},
                                           ProbeCase{"FullRunWrapping", 12, 8}),
                         [](const auto& row) { return std::string(row.param.name); });

// Reset for the next run, a table keeps the pages it has when they are enough: once Prepare has
// made the part in use ready, no count of the last run is left in it, whether it is reset for as
// many values, for fewer (the part in use is smaller, and what the last run left beyond it is
// never read), or for more (new pages).
struct ResetCase {
    const char* name;
    std::size_t before; // values the last run counted
    std::size_t after;  // values the next run is reset for
    bool keepsPages;
};

void PrintTo(const ResetCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueTableReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ValueTableReset, LeavesNothingOfTheLastRun) {
    const ResetCase& c = GetParam();
    TValueTable table(c.before);
    for (std::int32_t v = 0; v < static_cast<std::int32_t>(c.before); ++v) {
        table.CountValue(v);
    }
    const std::size_t pages = table.AllocatedBytes();
    table.Reset(c.after);
    table.Prepare(0, table.Bytes());
    EXPECT_EQ(table.AllocatedBytes() == pages, c.keepsPages);
    EXPECT_GE(table.Capacity(), 2 * c.after);
    for (std::int32_t v = 0; v < static_cast<std::int32_t>(c.before); ++v) {
        ASSERT_EQ(table.Slot(v).Count, 0u) << v;
    }
    table.CountValue(7);
    EXPECT_EQ(table.Slot(7).Count, 1u);
    EXPECT_EQ(table.Slot(8).Count, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ValueTableReset,
                         ::testing::Values(ResetCase{"AsMany", 1000, 1000, true},
                                           ResetCase{"Fewer", 1000, 10, true},
                                           ResetCase{"More", 10, 100000, false}),
                         [](const auto& row) { return std::string(row.param.name); });

struct BlocksCase {
    const char* name;
    std::size_t first;  // values laid out in the first run
    std::size_t second; // and in the next, with the blocks kept
};

class ValueBlocksGrowth : public ::testing::TestWithParam<BlocksCase> {};

// The first block doubles, and is copied, until it is whole; then whole blocks follow. A value
// lost or moved at a doubling or at a block's border would show as a wrong value read back.
TEST_P(ValueBlocksGrowth, KeepsEveryValueWhereItWasLaidOut) {
    const BlocksCase& c = GetParam();
    TValueBlocks blocks;
    for (std::size_t run = 0; run < 2; ++run) {
        const std::size_t count = run == 0 ? c.first : c.second;
        const std::uint32_t offset = run == 0 ? 1 : 7000000;
        blocks.Clear();
        for (std::size_t i = 0; i < count; ++i) {
            blocks.PushBack(static_cast<std::uint32_t>(i) + offset);
        }
        ASSERT_EQ(blocks.Size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(blocks[i], static_cast<std::uint32_t>(i) + offset)
                << "run " << run << ", " << i;
        }
        EXPECT_GE(blocks.Bytes(), count * sizeof(std::uint32_t));
    }
    blocks.Release();
    EXPECT_EQ(blocks.Bytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ValueBlocksGrowth,
                         ::testing::Values(BlocksCase{"Empty", 0, 0},
                                           BlocksCase{"FirstSizeExactly", 64, 65},
                                           BlocksCase{"SmallThenLonger", 100, 5000},
                                           BlocksCase{"WholeFirstBlock", 524288, 524289},
                                           BlocksCase{"SeveralBlocksThenFew", 1500000, 10}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
