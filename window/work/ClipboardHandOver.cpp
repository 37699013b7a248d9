// A copy's text handed to the clipboard.
#include "work/ClipboardHandOver.h"

#include "AllocationFailure.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

void TClipboardHandOver::Take(QString& text) {
    CheckAllocation();
    auto data = std::make_unique<QMimeData>();
    data->setText(std::exchange(text, QString()));
    data_ = std::move(data);
}

void TClipboardHandOver::Commit() noexcept {
    try {
        QGuiApplication::clipboard()->setMimeData(data_.release());
    } catch (...) {
        // The clipboard keeps what it held.
    }
}
