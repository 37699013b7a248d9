// A new caption built aside, a part at a time.
#include "CaptionBuilder.h"

#include "SystemMemory.h"

#include <QWidget>

#include <utility>

void TCaptionBuilder::Reserve(qsizetype size) {
    text_.reserve(size);
    // Filled from its start as the caption is built; in large pages, for a long one.
    AdviseLargePages(text_.data(), static_cast<std::size_t>(text_.capacity()) * sizeof(QChar));
}

void TCaptionBuilder::Append(QStringView text) {
    text_.append(text);
    if (width_ < QWIDGETSIZE_MAX) {
        width_ += label_->TextWidth(text);
    }
}

void TCaptionBuilder::AppendAscii(std::string_view text) {
    text_.append(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
    // No label is wider than this: once there, the rest of a long text need not be measured.
    if (width_ < QWIDGETSIZE_MAX) {
        width_ += label_->AsciiWidth(text);
    }
}

void TCaptionBuilder::ShowIn(TDisplayLabel& label) noexcept {
    label.SetCaption(std::exchange(text_, QString()), std::exchange(width_, 0));
}
