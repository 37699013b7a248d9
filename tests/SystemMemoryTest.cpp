// The heap as the lists use it: freed nodes merged back into it, and the heap readied for new
// nodes only when no freed ones wait to serve them.
#include "SystemMemory.h"
#include "IntList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Makes a list of count nodes and frees them all.
void FreeNodes(std::size_t count) {
    TIntList list;
    for (std::size_t i = 0; i < count; ++i) {
        AppendValue(list, static_cast<std::int32_t>(i));
    }
    ClearList(list);
}

// The small blocks that the C library holds freed and not yet merged.
std::size_t QuickListBlocks() {
    return mallinfo2().smblks;
}
#endif

} // namespace

// Freed nodes wait in the C library's quick lists until something merges them; merged a part at
// a time, they can no longer hold up the next large request all at once.
TEST(SystemMemoryTest, MergingEmptiesTheQuickLists) {
#if defined(__GLIBC__)
    FreeNodes(100000);
    if (QuickListBlocks() < 1000) {
        GTEST_SKIP() << "the C library's allocator is not the one in use";
    }
    MergeFreedNodes();
    EXPECT_LT(QuickListBlocks(), 100u);
#else
    GTEST_SKIP() << "no quick lists to empty";
#endif
}

struct ReadyCase {
    const char* Name;
    std::size_t FreedNodes;
    std::size_t Asked;
    // What PrepareHeap says it readied, first and when asked again; 0 where it grows the heap.
    std::size_t First;
    std::size_t Again;
};

void PrintTo(const ReadyCase& row, std::ostream* out) {
    *out << row.Name;
}

class PrepareHeapTest : public ::testing::TestWithParam<ReadyCase> {};

// Nodes freed since memory was last handed back serve the next ones: they count as readied, up to
// what they cover, and the heap grows only for what they do not.
TEST_P(PrepareHeapTest, CountsFreedNodesFirst) {
#if defined(__GLIBC__) && defined(__linux__)
    const ReadyCase& row = GetParam();
    ReturnFreedMemory();
    FreeNodes(row.FreedNodes);
    for (const std::size_t expected : {row.First, row.Again}) {
        const std::size_t readied = PrepareHeap(row.Asked);
        if (expected == 0) {
            // Grown: whole blocks of the heap's, as many as cover what was asked.
            EXPECT_GE(readied, row.Asked);
        } else {
            EXPECT_EQ(readied, expected);
        }
    }
    ReturnFreedMemory();
#else
    GTEST_SKIP() << "the heap is readied only on Linux with the GNU C library";
#endif
}

constexpr std::size_t MB = std::size_t{1} << 20;

INSTANTIATE_TEST_SUITE_P(Rows, PrepareHeapTest,
                         ::testing::Values(ReadyCase{"NoneFreed", 0, MB, 0, 0},
                                           ReadyCase{"MoreFreedThanAsked", 100000, MB, MB, MB},
                                           ReadyCase{"FewerFreedThanAsked", 1000, MB,
                                                     1000 * NodeHeapBytes, 0}),
                         [](const auto& row) { return std::string(row.param.Name); });
