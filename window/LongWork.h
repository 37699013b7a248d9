#pragma once

#include "IntList.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QProgressDialog;
class QWidget;

// How long work paces itself, in milliseconds: how long one slice of it may keep the event loop,
// how long the event loop is left to everything else between slices, after how long the progress
// window appears, and how often its value moves. The pause lets a screen reader's questions, each
// of which waits for an answer before the next is asked, be answered a few at a time instead of
// one a slice; and a screen reader told of every move of the bar would fall behind and drop what
// comes after it, such as the announcement at the end.
struct TWorkTiming {
    int SliceMilliseconds = 10;
    int PauseMilliseconds = 1;
    int QuietMilliseconds = 500;
    int ProgressMilliseconds = 250;
};

// Work over lists of any length, done a slice at a time from the event loop so that the window
// keeps answering. A task builds its outcome aside and shows it only in Commit: until then the
// lists, their lines and the edit boxes are as they were, and a task dropped on the way (cancelled,
// failed, or its window closed) leaves them so.
class TLongTask {
public:
    TLongTask() = default;
    TLongTask(const TLongTask&) = delete;
    TLongTask& operator=(const TLongTask&) = delete;
    virtual ~TLongTask() = default;

    // What the progress window says of the work.
    virtual QString Title() const = 0;
    // Works on until the work is done, then returns true, or until deadline has passed. Throws
    // when the work fails; the task is then dropped.
    virtual bool Work(const QDeadlineTimer& deadline) = 0;
    // How far the work has come, from 0 to 1.
    virtual double Progress() const = 0;
    // Shows the outcome; called once, after Work returned true.
    virtual void Commit() = 0;
};

// Runs one long task at a time for a window. While it runs, the window takes no input: commands
// would act on lists that the task reads or is about to change. Key presses, clicks and menus
// meant for the window are dropped, never held back for later; Escape cancels. The cursor shows
// that the window is busy; once the work has taken half a second, a progress window shows how far
// it has come until it ends, and cancels it with its button, Escape or its frame.
class TLongWork : public QObject {
    Q_OBJECT
public:
    explicit TLongWork(QWidget* window, TWorkTiming timing = {});
    ~TLongWork() override;

    // Starts task. With firstSliceNow its first slice runs before Start returns, so that a short
    // task has ended by then; otherwise it waits until the screen has caught up with the window,
    // so that a menu that started the task is gone before the work holds the event loop.
    void Start(std::unique_ptr<TLongTask> task, bool firstSliceNow);
    bool Running() const { return task_ != nullptr; }
    // How many slices the running task, or the last one, has taken: the benchmark tells the
    // slices apart by it.
    int Slices() const { return slices_; }
    // Ends the running task without its outcome.
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunSlice();
    void ShowProgress();
    // Ends the task, shown or dropped; swallowInput takes the input that came while its last
    // slice ran off the queue first.
    void End(bool swallowInput);

    QWidget* window_;
    TWorkTiming timing_;
    std::unique_ptr<TLongTask> task_;
    // The first slice waits for the screen to catch up with the window.
    bool syncFirst_ = false;
    // The filter stays while the last slice's input is taken off the queue.
    bool ending_ = false;
    int slices_ = 0;
    QElapsedTimer elapsed_;
    QElapsedTimer moved_;
    QTimer next_;
    QPointer<QProgressDialog> progress_; // a child of the window, which may end first
};

// Frees the nodes of dropped lists a part at a time while the window has nothing else to do: a
// list of millions leaves the window at once, and its memory goes back to the system within a
// second. What is left when it goes is freed then.
class TIdleRelease : public QObject {
    Q_OBJECT
public:
    explicit TIdleRelease(QObject* parent);

    // Drops the nodes of list, which is left empty and not started.
    void Take(TIntList& list);
    // The nodes still to be freed, for a model operation that drops lists into them; they are
    // freed from the next turn of the event loop on.
    TDroppedNodes& Later();
    bool Idle() const { return nodes_.Empty(); }

private:
    void FreeSome();

    TDroppedNodes nodes_;
    QTimer timer_;
};
