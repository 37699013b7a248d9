// Frees dropped lists while the window is idle, a few milliseconds' worth at a time.
#include "IdleRelease.h"

#include "SystemMemory.h"

#include <QElapsedTimer>

#include <cstddef>

namespace {

// How many nodes are freed between looks at the clock; some tens of microseconds' worth.
constexpr std::size_t NodesBetweenLooks = std::size_t{1} << 14;
// How many nodes are freed at most in a turn of the event loop, and for how long: their memory is
// handed back to the system after each turn, which takes longer the more was freed.
constexpr std::size_t NodesAtATime = std::size_t{1} << 18;
constexpr int ReleaseMilliseconds = 4;

} // namespace

TIdleRelease::TIdleRelease(QObject* parent) : QObject(parent) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TIdleRelease::FreeSome);
}

void TIdleRelease::Take(TIntList& list) noexcept {
    ClearList(list, nodes_);
    if (!nodes_.Empty()) {
        StartFreeing();
    }
}

TDroppedNodes& TIdleRelease::PendingNodes() noexcept {
    StartFreeing();
    return nodes_;
}

void TIdleRelease::ReturnMemory() noexcept {
    returning_ = true;
    StartFreeing();
}

void TIdleRelease::StartFreeing() noexcept {
    try {
        timer_.start();
    } catch (...) {
        // Without a timer the nodes wait for the next list dropped, or for the window's end.
    }
}

void TIdleRelease::FreeSome() {
    QElapsedTimer spent;
    spent.start();
    bool left = true;
    for (std::size_t freed = 0; left && freed < NodesAtATime; freed += NodesBetweenLooks) {
        left = nodes_.FreeSome(NodesBetweenLooks);
        if (spent.elapsed() >= ReleaseMilliseconds) {
            break;
        }
    }
    if (returning_) {
        nodes_.ReturnMemory();
    } else {
        MergeFreedNodes();
    }
    if (!left) {
        if (returning_) {
            // What was freed before, in small parts that did not call for it, goes back too.
            ReturnFreedMemory();
            returning_ = false;
        }
        timer_.stop();
    }
}
