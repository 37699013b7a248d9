#pragma once

#include "IntList.h"

#include <QObject>
#include <QTimer>

// Frees the nodes of dropped lists a part at a time while the window has nothing else to do: a
// list of millions leaves the window at once. Their memory stays with the program, where the next
// nodes are made from it, until the window asks for it to go back to the system: then it goes back
// as it is freed, within a second for millions. What is left when it goes is freed then.
class TIdleRelease : public QObject {
    Q_OBJECT
public:
    explicit TIdleRelease(QObject* parent);

    // Drops the nodes of list, which is left empty and not started.
    void Take(TIntList& list) noexcept;
    // The nodes waiting to be freed, for a model operation that drops lists into them itself;
    // they are freed from the next turn of the event loop on.
    TDroppedNodes& PendingNodes() noexcept;
    // Has the memory of the nodes freed from now on, and of those freed before, go back to the
    // system: for a list the user has dropped, or work that has ended without its outcome.
    void ReturnMemory() noexcept;
    bool Idle() const { return nodes_.Empty() && !returning_; }

private:
    void StartFreeing() noexcept;
    void FreeSome();

    TDroppedNodes nodes_;
    bool returning_ = false;
    QTimer timer_;
};
