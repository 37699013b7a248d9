// The heap as the lists use it: freed nodes merged back into it, the heap readied for new nodes
// only when no freed ones wait to serve them, and its room backed by large pages while lists are
// built in it.
#include "SystemMemory.h"
#include "IntList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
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

#if defined(__GLIBC__) && defined(__linux__)
struct TMapping {
    bool Found = false;
    bool Heap = false;
    // The system's flags for the mapping: "hg" for advised to large pages, "nh" for advised not to.
    std::string Flags;
};

// The mapping of the program's memory that holds address, as the system describes it.
TMapping MappingAt(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    TMapping mapping;
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        const std::size_t dash = line.find('-');
        const std::size_t blank = line.find(' ');
        if (dash != std::string::npos && blank != std::string::npos && dash < blank &&
            line.find(':') > blank) {
            const std::uintptr_t start = std::strtoull(line.substr(0, dash).c_str(), nullptr, 16);
            const std::uintptr_t end =
                std::strtoull(line.substr(dash + 1, blank - dash - 1).c_str(), nullptr, 16);
            inside = start <= at && at < end;
            if (inside) {
                mapping.Found = true;
                mapping.Heap = line.find("[heap]") != std::string::npos;
            }
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            mapping.Flags = line.substr(8) + " ";
            return mapping;
        }
    }
    return mapping;
}

// Whether the GNU C library's allocator is the one in use, and not a checker's such as
// valgrind's, whose blocks lie outside the heap and whose mallinfo2 knows nothing of it.
bool HeapAllocates() {
    void* const block = std::malloc(64);
    const bool heap = block != nullptr && MappingAt(block).Heap;
    std::free(block);
    return heap;
}

bool AdvisedLarge(const TMapping& mapping) {
    return mapping.Flags.find(" hg ") != std::string::npos;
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
            // Grown: whole blocks of the heap's, as many as cover what was asked, and still free
            // at its top for the nodes to come, not handed back to the system as they were freed.
            EXPECT_GE(readied, row.Asked);
            if (HeapAllocates()) {
                EXPECT_GE(mallinfo2().keepcost, readied);
            }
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

// Room within the heap that no readied block covers, memory that held something else before,
// fills with nodes too: it is backed by large pages while lists are built, and no longer once the
// memory is handed back, so that the system does not gather the pages left in use into large ones.
TEST(SystemMemoryTest, TheWholeHeapIsAdvisedWhileListsAreBuilt) {
#if defined(__GLIBC__) && defined(__linux__)
    ReturnFreedMemory();
    // Held below the blocks PrepareHeap takes from the top, so that none of them covers it.
    constexpr std::size_t Held = std::size_t{8} << 20;
    void* const below = std::malloc(Held);
    ASSERT_NE(below, nullptr);
    const void* const inside = static_cast<const char*>(below) + Held / 2;
    if (!MappingAt(inside).Heap) {
        std::free(below);
        GTEST_SKIP() << "the C library's allocator is not the one in use";
    }
    ASSERT_GT(PrepareHeap(MB), 0u);
    const TMapping building = MappingAt(inside);
    ReturnFreedMemory();
    const TMapping rested = MappingAt(inside);
    std::free(below);
    if (!AdvisedLarge(building) &&
        std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").fail()) {
        GTEST_SKIP() << "the system offers no large pages";
    }
    EXPECT_TRUE(AdvisedLarge(building)) << "flags while building:" << building.Flags;
    EXPECT_FALSE(AdvisedLarge(rested)) << "flags at rest:" << rested.Flags;
#else
    GTEST_SKIP() << "the heap is advised only on Linux with the GNU C library";
#endif
}
