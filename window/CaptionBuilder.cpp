// A new caption built aside, a part at a time.
#include "CaptionBuilder.h"

#include <QWidget>

#include <utility>

void TCaptionBuilder::Reserve(qsizetype size) {
    text_.Reserve(size - text_.size());
}

void TCaptionBuilder::Append(QStringView text) {
    text_.Append(text);
    if (width_ < QWIDGETSIZE_MAX) {
        width_ += label_->TextWidth(text);
    }
}

void TCaptionBuilder::AppendAscii(std::string_view text) {
    text_.AppendAscii(text);
    // No label is wider than this: once there, the rest of a long text need not be measured.
    if (width_ < QWIDGETSIZE_MAX) {
        width_ += label_->AsciiWidth(text);
    }
}

void TCaptionBuilder::AppendAscii(QStringView text) {
    text_.AppendAscii(text);
    if (width_ < QWIDGETSIZE_MAX) {
        width_ += label_->TextWidth(text);
    }
}

void TCaptionBuilder::AppendPart(const TCaption& from, qsizetype start, qsizetype length) {
    text_.AppendPart(from, start, length);
    if (width_ < QWIDGETSIZE_MAX) {
        const auto [head, tail] = from.Parts(start, length);
        width_ += label_->TextWidth(head) + label_->AsciiWidth(tail);
    }
}

void TCaptionBuilder::ShowIn(TShownLine& label) noexcept {
    label.SetCaption(std::exchange(text_, TCaption()), std::exchange(width_, 0));
}
