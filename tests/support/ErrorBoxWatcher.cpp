// Answers the error boxes a test brings up, and keeps what they showed.
#include "ErrorBoxWatcher.h"

#include "Application.h"
#include "IntText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>

// Polling works because a modal box runs its own event loop, which keeps firing this timer while
// the code that opened the box is blocked; the watcher must therefore exist before that call.
ErrorBoxWatcher::ErrorBoxWatcher(int interval) {
    connect(&timer_, &QTimer::timeout, this, &ErrorBoxWatcher::Poll);
    timer_.start(interval);
}

void ErrorBoxWatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    ++Seen;
    Text = box->text();
    Title = box->windowTitle();
    Informative = box->informativeText();
    Details = box->detailedText();
    Icon = box->icon();
    Format = box->textFormat();
    ButtonCount = static_cast<int>(box->buttons().size());
    // Buttons and this count build up button by button, so both start afresh for each box. With OK
    // and a details toggle, ButtonCount is 2 and AnswerCount 1.
    AnswerCount = 0;
    Buttons.clear();
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) != QMessageBox::ActionRole) {
            ++AnswerCount;
        }
        Buttons.append(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    }
    Frame = box->frameGeometry();
    HasIcon = !box->windowIcon().isNull();
    Screen = box->screen()->availableGeometry();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    OkIsTheButton = ok != nullptr && AnswerCount == 1;
    // Everything is read before this point, since answering ends the box's loop and its owner may
    // then destroy it. Without an OK button, rejecting keeps the test from hanging.
    if (ok != nullptr) {
        ok->click();
    } else {
        box->reject();
    }
}

bool ErrorBoxWatcher::ShowedConversionError(const QString& quoted) const {
    const QString complaint = QString::fromUtf8(
        InvalidIntegerComplaint.data(), static_cast<qsizetype>(InvalidIntegerComplaint.size()));
    // Judges only the latest box; Seen may exceed 1.
    return Seen > 0 && Text == "'" + quoted + complaint + "." && Title == Application->Title() &&
           Icon == QMessageBox::Critical && OkIsTheButton && ButtonCount == 1 &&
           Informative.isEmpty() && Details.isEmpty() && Format == Qt::PlainText;
}
