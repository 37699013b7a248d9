#include "LongWork.h"

#include "Application.h"
#include "WindowTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The progress window's scale: percent.
constexpr int ProgressSteps = 100;

// How many nodes are freed between looks at the clock; some tens of microseconds' worth.
constexpr std::size_t NodesBetweenLooks = std::size_t{1} << 14;
// How many nodes are freed at most in a turn of the event loop, and for how long: their memory is
// handed back to the system after each turn, which takes longer the more was freed.
constexpr std::size_t NodesAtATime = std::size_t{1} << 18;
constexpr int ReleaseMilliseconds = 4;

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

TLongWork::TLongWork(QWidget* window, TWorkTiming timing) : window_(window), timing_(timing) {
    next_.setSingleShot(true);
    next_.setTimerType(Qt::PreciseTimer);
    connect(&next_, &QTimer::timeout, this, &TLongWork::RunSlice);
}

TLongWork::~TLongWork() {
    Cancel();
}

void TLongWork::Start(std::unique_ptr<TLongTask> task, bool firstSliceNow) {
    if (task_ != nullptr || ending_ || task == nullptr) {
        return;
    }
    task_ = std::move(task);
    slices_ = 0;
    elapsed_.start();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
    syncFirst_ = !firstSliceNow;
    if (firstSliceNow) {
        RunSlice();
    } else {
        next_.start(0);
    }
}

void TLongWork::RunSlice() {
    if (task_ == nullptr) {
        return;
    }
    if (std::exchange(syncFirst_, false)) {
        // The menu that started the task has closed; the screen shows the window without it,
        // and the busy cursor, before the first slice holds the event loop.
        QGuiApplication::sync();
    }
    ++slices_;
    std::exception_ptr failure;
    try {
        if (task_->Work(QDeadlineTimer(timing_.SliceMilliseconds))) {
            task_->Commit();
            End(slices_ > 1);
            return;
        }
        const bool showNow =
            progress_ == nullptr && elapsed_.elapsed() >= timing_.QuietMilliseconds;
        if (showNow) {
            ShowProgress();
        }
        if (progress_ != nullptr && (showNow || moved_.elapsed() >= timing_.ProgressMilliseconds)) {
            moved_.start();
            progress_->setValue(static_cast<int>(task_->Progress() * ProgressSteps));
        }
        // A screen reader asks question after question about what changed, each answered only
        // between slices: with one listening, the event loop is left to it as long as the work has
        // it.
        next_.start(QAccessible::isActive()
                        ? std::max(timing_.PauseMilliseconds, timing_.SliceMilliseconds)
                        : timing_.PauseMilliseconds);
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The task is dropped before the error box opens: the lists are as they were, and the box
    // answers its user while nothing is running.
    End(false);
    Guard([&failure] { std::rethrow_exception(failure); });
}

void TLongWork::ShowProgress() {
    progress_ = new QProgressDialog(task_->Title(), QString::fromUtf16(CancelText), 0,
                                    ProgressSteps, window_);
    progress_->setWindowTitle(Application != nullptr ? Application->Title() : QString());
    progress_->setAccessibleName(task_->Title());
    // Not modal: a modal window would keep the main window from being closed while it shows.
    // The window's input is held off by the filter instead.
    progress_->setWindowModality(Qt::NonModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this, &TLongWork::Cancel);
    progress_->show();
    progress_->activateWindow();
}

void TLongWork::Cancel() {
    if (task_ != nullptr) {
        End(false);
    }
}

void TLongWork::End(bool swallowInput) {
    if (task_ == nullptr) {
        return;
    }
    // Not running from here on, and no new task starts until the window takes input again.
    const std::unique_ptr<TLongTask> task = std::move(task_);
    ending_ = true;
    next_.stop();
    if (progress_ != nullptr) {
        progress_->disconnect(this);
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    QGuiApplication::restoreOverrideCursor();
    if (swallowInput) {
        // Input that came while the last slice ran is still queued, and was meant for a window
        // that was busy: the filter drops it before the window takes input again.
        QGuiApplication::sync();
    }
    qApp->removeEventFilter(this);
    ending_ = false;
}

bool TLongWork::eventFilter(QObject* watched, QEvent* event) {
    if (!IsInput(event->type())) {
        return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) {
        return false;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
    }
    return true;
}

TIdleRelease::TIdleRelease(QObject* parent) : QObject(parent) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TIdleRelease::FreeSome);
}

void TIdleRelease::Take(TIntList& list) {
    ClearList(list, nodes_);
    if (!nodes_.Empty()) {
        timer_.start();
    }
}

TDroppedNodes& TIdleRelease::Later() {
    timer_.start();
    return nodes_;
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
    nodes_.ReturnMemory();
    if (!left) {
        timer_.stop();
    }
}
