// A paste into an entry box, read without the window waiting on the clipboard's holder.
#include "work/BoxPaste.h"

#include "WindowTexts.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <utility>

TBoxPaste::TBoxPaste(QLineEdit* box, TSelection which, int at)
    : box_(box), which_(which), at_(at) {}

QString TBoxPaste::Title() const {
    return QString::fromUtf16(BoxPasteProgressText);
}

bool TBoxPaste::Work(const QDeadlineTimer& deadline) {
    if (read_ == nullptr) {
        read_ = StartClipboardRead(which_);
    }
    if (!read_->Wait(deadline)) {
        return false;
    }
    TClipboardText read = read_->Take();
    read_.reset();
    if (box_ == nullptr) {
        return true;
    }
    text_ = std::move(read.Text);
    // As the box's own paste: nothing to insert takes away the selection, if there is one.
    const bool replaces = at_ < 0 && box_->hasSelectedText();
    insert_ = !text_.isEmpty() || replaces;
    const qsizetype kept = box_->text().size() - (replaces ? box_->selectedText().size() : 0);
    if (insert_ && kept + text_.size() > box_->maxLength()) {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        throw TClipboardError(QString::fromUtf16(BoxTooShortText)
                                  .arg(russian.toString(qlonglong(text_.size())),
                                       russian.toString(box_->maxLength() - kept)));
    }
    return true;
}

double TBoxPaste::Progress() const {
    return 0;
}

void TBoxPaste::Commit() noexcept {
    if (box_ == nullptr || !insert_) {
        return;
    }
    try {
        if (at_ >= 0) {
            box_->setCursorPosition(std::clamp(at_, 0, static_cast<int>(box_->text().size())));
        }
        box_->insert(text_);
    } catch (...) {
        // The box keeps what it held.
    }
}
