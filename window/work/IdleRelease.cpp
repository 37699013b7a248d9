// Frees dropped lists while the window is idle, a few milliseconds' worth at a time.
#include "work/IdleRelease.h"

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
// How long freeing waits before its first part: a frame or so. Lists are dropped as work shows its
// outcome, and the window draws that outcome in the turns just after; freeing in them would put
// off the drawing by a part or two.
constexpr int FirstPartPauseMilliseconds = 16;

} // namespace

TIdleRelease::TIdleRelease(QObject* parent) : QObject(parent) {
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
    if (timer_.isActive()) {
        return;
    }
    try {
        timer_.start(FirstPartPauseMilliseconds);
    } catch (...) {
        // Without a timer the nodes wait for the next list dropped, or for the window's end.
    }
}

void TIdleRelease::FreeSome() {
    if (timer_.interval() != 0) {
        // The pause is over: a part every turn of the event loop from here on.
        try {
            timer_.start(0);
        } catch (...) {
            // The parts then come a pause apart.
        }
    }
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
