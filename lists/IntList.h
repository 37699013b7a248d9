#pragma once

#include "SystemMemory.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// One element of a list, allocated by itself when its value is appended.
struct TNode {
    std::int32_t Value;
    TNode* Next;
};

// What a node takes of the C library's heap: itself and the allocator's header before it. A heap
// readied for n nodes is readied for n times this.
inline constexpr std::size_t NodeHeapBytes = sizeof(TNode) + 16;

// Readies memory for about count nodes to come, made one after another, as a paste makes them
// (PrepareHeap). Returns for how many it did: 0 where nothing is readied.
inline std::size_t ReadyForNodes(std::size_t count) noexcept {
    return PrepareHeap(count * NodeHeapBytes) / NodeHeapBytes;
}

// A singly linked list that grows at its end. Started is true exactly when First is set; Last is
// the append position and the list always ends there. The list owns its nodes, so it cannot be
// copied: two owners would free the same chain.
struct TIntList {
    TNode* First = nullptr;
    TNode* Last = nullptr;
    bool Started = false;

    TIntList() = default;
    TIntList(const TIntList&) = delete;
    TIntList& operator=(const TIntList&) = delete;
    ~TIntList();
};

// Drops every node (freeing them at once) and leaves the list empty and not started.
void ClearList(TIntList& list) noexcept;

// The nodes a list has dropped and not yet freed, freed a part at a time on request or all at once
// when it goes; once it has freed many, their memory goes back to the system when it is told to.
// Kept otherwise, it serves the next nodes made without the system's help: a list built again and
// again, such as the intersection's, would take every page anew from the system each time.
class TDroppedNodes {
public:
    TDroppedNodes() noexcept = default;
    // Takes every node of list, which is left empty and not started.
    explicit TDroppedNodes(TIntList& list) noexcept;
    TDroppedNodes(const TDroppedNodes&) = delete;
    TDroppedNodes& operator=(const TDroppedNodes&) = delete;
    ~TDroppedNodes();

    // Also takes the nodes of list, to be freed after those already held.
    void Add(TIntList& list) noexcept;
    // Frees up to count nodes and returns whether any are left.
    bool FreeSome(std::size_t count) noexcept;
    bool Empty() const noexcept { return first_ == nullptr; }
    // Hands the memory of the nodes freed since the last time back to the system, when they are
    // many: the hand-back walks the allocator's whole heap, so that doing it after every part
    // of a long list's nodes keeps each part short.
    void ReturnMemory() noexcept;

private:
    TNode* first_ = nullptr;
    TNode* last_ = nullptr;
    std::size_t freed_ = 0;
};

// Drops every node into dropped, to be freed when that says, and leaves the list empty and not
// started: a list of millions of nodes is gone at once, and freed a part at a time.
void ClearList(TIntList& list, TDroppedNodes& dropped) noexcept;

// Links a new node holding value after Last. Throws std::bad_alloc and leaves the list untouched
// when no memory is left.
// Inline: lists of millions are built a call at a time.
inline void AppendValue(TIntList& list, std::int32_t value) {
    CheckAllocation();
    TNode* node = new TNode{value, nullptr};
    if (!list.Started) {
        list.First = node;
        list.Started = true;
    } else {
        list.Last->Next = node;
    }
    list.Last = node;
}

// Links every node of tail, in order, after Last, and leaves tail empty and not started: a list
// built aside joins the list whole, however long it is.
void AppendList(TIntList& list, TIntList& tail) noexcept;

// Finishing keeps the list exactly as it is: AppendValue already ends the list at its last node
// every time. The command exists because the window offers it (the finish buttons), and a
// finished list takes further elements as before.
void FinishList(TIntList& list) noexcept;

// A read-only walk over a list's values with a cursor of the reader's own; the list's own
// positions are never moved by it.
class TValueCursor {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::int32_t*;
    using reference = const std::int32_t&;

    TValueCursor() = default;
    explicit TValueCursor(const TNode* node) : node_(node) {}

    reference operator*() const { return node_->Value; }
    pointer operator->() const { return &node_->Value; }
    TValueCursor& operator++() {
        node_ = node_->Next;
        return *this;
    }
    TValueCursor operator++(int) {
        TValueCursor before = *this;
        node_ = node_->Next;
        return before;
    }
    friend bool operator==(const TValueCursor&, const TValueCursor&) = default;

private:
    const TNode* node_ = nullptr;
};

struct TListValues {
    const TIntList& List;
    TValueCursor begin() const { return TValueCursor(List.First); }
    TValueCursor end() const { return TValueCursor(); }
};

inline TListValues Values(const TIntList& list) {
    return TListValues{list};
}
