// The list operations, and the freeing of dropped nodes a part at a time.
#include "IntList.h"

#include "SystemMemory.h"

namespace {

// After freeing this many nodes (some 2 MB) the memory is handed back to the system at once.
constexpr std::size_t ManyNodes = std::size_t{1} << 16;

// Gives list the chain from first to last, or none: the one place that sets where a list starts
// and ends, so that Started is true exactly when the list has a first node.
void HoldChain(TIntList& list, TNode* first, TNode* last) noexcept {
    list.First = first;
    list.Last = last;
    list.Started = first != nullptr;
}

} // namespace

TIntList::~TIntList() {
    ClearList(*this);
}

void ClearList(TIntList& list) noexcept {
    TDroppedNodes dropped(list); // freed at once, as it goes
}

void ClearList(TIntList& list, TDroppedNodes& dropped) noexcept {
    dropped.Add(list);
}

void AppendList(TIntList& list, TIntList& tail) noexcept {
    if (!tail.Started) {
        return;
    }
    if (!list.Started) {
        HoldChain(list, tail.First, tail.Last);
    } else {
        list.Last->Next = tail.First;
        list.Last = tail.Last;
    }
    HoldChain(tail, nullptr, nullptr);
}

void FinishList(TIntList& list) noexcept {
    if (list.Started) {
        list.Last->Next = nullptr;
    }
}

TDroppedNodes::TDroppedNodes(TIntList& list) noexcept {
    Add(list);
}

TDroppedNodes::~TDroppedNodes() {
    FreeSome(static_cast<std::size_t>(-1));
}

bool TDroppedNodes::FreeSome(std::size_t count) noexcept {
    // A loop, not recursion: lists of millions of nodes must not exhaust the stack. The chain is
    // walked in a local, where it stays in a register: held in a member, it would be stored and
    // loaded again around every free, which the compiler cannot see through.
    TNode* node = first_;
    std::size_t freed = 0;
    for (; freed < count && node != nullptr; ++freed) {
        TNode* next = node->Next;
        delete node;
        node = next;
    }
    first_ = node;
    freed_ += freed;
    NoteFreedNodes(freed * NodeHeapBytes);
    return first_ != nullptr;
}

void TDroppedNodes::ReturnMemory() noexcept {
    if (freed_ >= ManyNodes) {
        ReturnFreedMemory();
        freed_ = 0;
    }
}

void TDroppedNodes::Add(TIntList& list) noexcept {
    if (list.Started) {
        if (first_ == nullptr) {
            first_ = list.First;
        } else {
            last_->Next = list.First;
        }
        last_ = list.Last;
    }
    HoldChain(list, nullptr, nullptr);
}
