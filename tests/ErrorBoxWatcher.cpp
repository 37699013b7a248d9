/*
 * A repeating timer calls Poll, which records what the active modal message box shows and then
 * closes it, so that the code waiting on the box can go on.
 */
#include "ErrorBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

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
    Icon = box->icon();
    Format = box->textFormat();
    ButtonCount = static_cast<int>(box->buttons().size());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    OkIsTheButton = ok != nullptr && ButtonCount == 1;
    if (ok != nullptr) {
        ok->click();
    } else {
        // A box without OK must still be closed, or its caller would keep waiting.
        box->reject();
    }
}
