#pragma once

#include "IntList.h"

#include <QObject>
#include <QTimer>

// Frees the nodes of dropped lists a part at a time while the window has nothing else to do: a
// list of millions leaves the window at once, and its memory goes back to the system within a
// second. What is left when it goes is freed then.
class TIdleRelease : public QObject {
    Q_OBJECT
public:
    explicit TIdleRelease(QObject* parent);

    // Drops the nodes of list, which is left empty and not started.
    void Take(TIntList& list) noexcept;
    // The nodes waiting to be freed, for a model operation that drops lists into them itself;
    // they are freed from the next turn of the event loop on.
    TDroppedNodes& PendingNodes() noexcept;
    bool Idle() const { return nodes_.Empty(); }

private:
    void StartFreeing() noexcept;
    void FreeSome();

    TDroppedNodes nodes_;
    QTimer timer_;
};
