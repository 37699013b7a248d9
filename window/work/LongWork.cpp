// Long work a slice at a time: the scheduler, the input held off meanwhile and the progress window.
#include "work/LongWork.h"

#include "Guard.h"
#include "WindowTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The progress window's scale: percent.
constexpr int ProgressSteps = 100;

// More popups than this are never open at once; closing them stops there, whatever they do.
constexpr int MostPopups = 8;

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

// Whether input is a press that asks for a command: a key that presses a button or confirms an
// entry, or a mouse button; typing and letting go ask for none.
bool IsPress(const QEvent& event) {
    if (event.type() == QEvent::MouseButtonPress) {
        return true;
    }
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    return !key.isAutoRepeat() && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
                                   key.key() == Qt::Key_Space);
}

// Closes the window's open menus: their items would act on the lists that the work reads, and
// input to them, a window of their own, does not pass the window's filter.
void ClosePopupsOf(const QWidget* window) {
    for (int i = 0; i < MostPopups; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr || popup->parentWidget() == nullptr ||
            popup->parentWidget()->window() != window) {
            return;
        }
        popup->close();
    }
}

} // namespace

TLongWork::TLongWork(QWidget* window, QString title, TWorkTiming timing)
    : window_(window), title_(std::move(title)), timing_(timing) {
    next_.setSingleShot(true);
    next_.setTimerType(Qt::PreciseTimer);
    // Reached from the event loop, so through the one guard: a failure in a slice ends the task
    // and comes to the error box.
    connect(&next_, &QTimer::timeout, this, [this] { Guard([this] { RunSlice(); }); });
}

TLongWork::~TLongWork() {
    // The window is going; nothing of it is told.
    blockSignals(true);
    End(TQueuedInput::Kept);
}

void TLongWork::Start(std::unique_ptr<TLongTask> task, TFirstSlice first) {
    if (task_ != nullptr || ending_ || task == nullptr) {
        return;
    }
    task_ = std::move(task);
    slices_ = 0;
    cancelled_ = false;
    elapsed_.start();
    moved_.invalidate();
    progressStarted_ = false;
    ClosePopupsOf(window_);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
    syncFirst_ = first == TFirstSlice::OnceDrawn;
    emit Started();
    if (first == TFirstSlice::Now) {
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
        // The events handled meanwhile may have ended the work: an Escape, or the window closing.
        if (task_ == nullptr) {
            return;
        }
    }
    ++slices_;
    bool done = false;
    try {
        // The clipboard's transfer, on some systems, handles events while the task reads it; a
        // cancel among them waits until the task has returned.
        const QScopedValueRollback inSlice(inSlice_, true);
        done = task_->Work(QDeadlineTimer(timing_.SliceMilliseconds));
    } catch (...) {
        // The task is dropped before the error box opens: the lists are as they were, and the box
        // answers its user while nothing is running.
        End(TQueuedInput::Kept);
        throw;
    }
    if (cancelled_) {
        End(TQueuedInput::Kept);
        return;
    }
    if (done) {
        task_->Commit();
        End(slices_ > 1 ? TQueuedInput::Dropped : TQueuedInput::Kept);
        return;
    }
    if (!progressStarted_) {
        StartProgress();
    }
    const int value = static_cast<int>(task_->Progress() * ProgressSteps);
    // At its minimum the bar would start the progress window's wait over again.
    if (value > 0 && (!moved_.isValid() || moved_.elapsed() >= timing_.ProgressMilliseconds)) {
        moved_.start();
        progress_->setValue(value);
    }
    // A screen reader asks question after question about what changed, each answered only
    // between slices: with one listening, the event loop is left to it as long as the work has it.
    next_.start(QAccessible::isActive()
                    ? std::max(timing_.PauseMilliseconds, timing_.SliceMilliseconds)
                    : timing_.PauseMilliseconds);
}

void TLongWork::StartProgress() {
    progressStarted_ = true;
    if (progress_ == nullptr) {
        MakeProgress();
    }
    progress_->reset();
    // Set anew only for another kind of work: the window lays itself out again for a new text.
    if (const QString title = task_->Title(); title != progress_->accessibleName()) {
        progress_->setLabelText(title);
        progress_->setAccessibleName(title);
    }
    const qint64 quietLeft = timing_.QuietMilliseconds - elapsed_.elapsed();
    if (quietLeft <= 0) {
        // From nought: the bar's value after a reset is one below its scale, which a screen
        // reader would read out as it stands.
        progress_->setValue(0);
        progress_->show();
    } else {
        // Its minimum value starts Qt's wait of that long, after which it comes up.
        progress_->setMinimumDuration(static_cast<int>(quietLeft));
        progress_->setValue(0);
    }
}

void TLongWork::MakeProgress() {
    // Made once, when work first goes on past its first slice, and kept hidden between tasks:
    // making it takes some milliseconds, which every long task would pay.
    progress_ = new QProgressDialog(QString(), QString(), 0, ProgressSteps, window_);
    progress_->setWindowTitle(title_);
    // Not modal: a modal window would keep the main window from being closed while it shows.
    // The window's input is held off by the filter instead.
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // The window takes the focus as it comes up, while its user may still be typing: the focus
    // goes to the bar, where Return and Space do nothing, and the button is not the default one.
    // The work is cancelled by Escape, the button pressed on purpose, or the window closed.
    auto* cancel = new QPushButton(QString::fromUtf16(CancelText));
    cancel->setAutoDefault(false);
    progress_->setCancelButton(cancel);
    if (auto* bar = progress_->findChild<QProgressBar*>()) {
        bar->setFocusPolicy(Qt::TabFocus);
    }
    progress_->hide();
    connect(progress_, &QProgressDialog::canceled, this, &TLongWork::Cancel);
}

void TLongWork::Cancel() {
    if (task_ == nullptr) {
        return;
    }
    if (inSlice_) {
        cancelled_ = true;
        return;
    }
    End(TQueuedInput::Kept);
}

void TLongWork::End(TQueuedInput queued) {
    if (task_ == nullptr) {
        return;
    }
    // Not running from here on, and no new task starts until the window takes input again.
    const std::unique_ptr<TLongTask> task = std::move(task_);
    cancelled_ = false;
    ending_ = true;
    next_.stop();
    emit Ended();
    if (progress_ != nullptr) {
        // Hidden, and its wait to come up stopped, until the next long task.
        progress_->hide();
        progress_->reset();
    }
    progressStarted_ = false;
    QGuiApplication::restoreOverrideCursor();
    if (queued == TQueuedInput::Dropped) {
        // Input that came while the last slice ran is still queued, and was meant for a window
        // that was busy: the filter drops it before the window takes input again.
        QGuiApplication::sync();
    }
    qApp->removeEventFilter(this);
    ending_ = false;
}

QString TLongWork::Title() const {
    return task_ != nullptr ? task_->Title() : QString();
}

bool TLongWork::LetsThrough(const QWidget* control) const {
    return std::any_of(letThrough_.begin(), letThrough_.end(),
                       [control](const QPointer<QWidget>& open) { return open == control; });
}

bool TLongWork::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == progress_) {
        emit ProgressShown();
        progress_->activateWindow();
        return false;
    }
    if (!IsInput(event->type())) {
        return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) {
        return false;
    }
    if (LetsThrough(widget)) {
        return false;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
    } else if (IsPress(*event)) {
        emit PressDropped();
    }
    return true;
}
