#pragma once

// Long work: a paste, the intersection or a copy as a list of millions of elements, done a slice
// at a time from the event loop so that the window keeps answering.
//
// Why slices on the GUI thread, and not a worker thread (QtConcurrent::run with a QPromise that
// reports progress, watched by a QFutureWatcher):
// - The lists, their lines and the result line have one owner, the GUI thread. A worker would
//   read lists that the window's commands change, so every command would need a lock or the
//   worker a copy of millions of elements; with slices, nothing runs beside a command.
// - Short work, which is nearly all of it, ends in the slice that starts it, before the handler
//   returns: no thread to start, no hand-back queued to the event loop, and the window's tests
//   see the outcome at once. The tests also take long work a slice at a time, each slice the same
//   on every run; a thread's progress would depend on the scheduler.
// - Part of the work must run on the GUI thread anyway: reading and setting the clipboard, and
//   giving a label its new text.
// - What a thread would add, a second core, the work does not need: each task is linear in the
//   lists' lengths and bound by memory, and a slice of 10 ms costs the work only the pause after
//   it (bench/responsiveness.sh measures both).

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class QProgressDialog;

// How long work paces itself, in milliseconds: how long one slice of it may keep the event loop,
// how long the event loop is left to everything else between slices, after how long the progress
// window appears, and how often its value moves. Between slices the event loop handles whatever
// has come, however short the pause. While a screen reader listens the pause is as long as a
// slice: its questions, each of which waits for an answer before the next is asked, are then
// answered a few at a time instead of one a slice. And a screen reader told of every move of the
// bar would fall behind and drop what comes after it, such as the announcement at the end.
struct TWorkTiming {
    int SliceMilliseconds = 10;
    int PauseMilliseconds = 0;
    int QuietMilliseconds = 500;
    int ProgressMilliseconds = 250;
};

// Work over lists of any length. A task builds its outcome aside and shows it only in Commit:
// until then the lists, their lines and the edit boxes are as they were, and a task dropped on
// the way (cancelled, failed, or its window closed) leaves them so.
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
    // Shows the outcome; called once, after Work returned true. Everything that can fail has been
    // done in Work: a list and its line change here together, the list first, so that nothing
    // can come between them.
    virtual void Commit() noexcept = 0;
};

// When a task's first slice runs.
enum class TFirstSlice {
    Now,      // before Start returns, so that short work has ended by then
    OnceDrawn // once the screen has caught up with the window, so that a menu that started the
              // work is gone before the work holds the event loop
};

// Runs one long task at a time for a window. While it runs, the window takes no command: they
// would act on lists that the task reads or is about to change. Key presses, clicks and menus
// meant for the window are dropped, never held back for later, but for the controls let through
// (the exit button, which ends the work with the program); Escape cancels. The cursor shows that
// the window is busy; once the work has gone on for a while, a progress window shows how far it
// has come until it ends, and cancels it with its button, Escape or its frame.
class TLongWork : public QObject {
    Q_OBJECT
public:
    // title: the progress window's, as the application's other windows are titled.
    TLongWork(QWidget* window, QString title, TWorkTiming timing = {});
    ~TLongWork() override;

    // Starts task, unless a task is running or ending.
    void Start(std::unique_ptr<TLongTask> task, TFirstSlice first);
    bool Running() const { return task_ != nullptr; }
    // What the running task does, as its progress window says it; empty when none runs.
    QString Title() const;
    // How many slices the running task, or the last one, has taken: the benchmark tells the
    // slices apart by it.
    int Slices() const { return slices_; }
    // Ends the running task without its outcome; called while the task works (from events that
    // its work lets through), at the end of its slice.
    void Cancel();
    // Lets input reach control while work runs.
    void LetThrough(QWidget* control) { letThrough_.append(control); }
    // Paces the work from its next slice on.
    void SetTiming(TWorkTiming timing) { timing_ = timing; }

signals:
    // A task has started; Ended follows, however it ends.
    void Started();
    // The progress window has come up: the work takes long enough to be seen.
    void ProgressShown();
    // The work has ended, shown or dropped; the progress window is still up, and goes next.
    void Ended();
    // A press meant for the window (Return, Enter or Space, a mouse button) has been dropped.
    void PressDropped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What becomes of input that came while the last slice ran.
    enum class TQueuedInput { Kept, Dropped };

    bool LetsThrough(const QWidget* control) const;
    void RunSlice();
    void StartProgress();
    void MakeProgress();
    void End(TQueuedInput queued);
    void EndQuietly();

    QWidget* window_;
    QString title_;
    TWorkTiming timing_;
    std::unique_ptr<TLongTask> task_;
    QList<QPointer<QWidget>> letThrough_;
    // The first slice waits for the screen to catch up with the window.
    bool syncFirst_ = false;
    // A slice is running; a cancel then waits for its end.
    bool inSlice_ = false;
    bool cancelled_ = false;
    // The filter stays while the last slice's input is taken off the queue.
    bool ending_ = false;
    int slices_ = 0;
    QElapsedTimer elapsed_;
    QElapsedTimer moved_;
    QTimer next_;
    QPointer<QProgressDialog> progress_; // a child of the window, which may end first
    // The running task's progress window has started its wait to come up.
    bool progressStarted_ = false;
};
