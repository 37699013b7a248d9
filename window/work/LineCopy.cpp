// A long line's text onto the clipboard, as long work.
#include "work/LineCopy.h"

#include "AllocationFailure.h"
#include "WindowTexts.h"

namespace {

// How many characters are written between looks at the clock: some tens of microseconds' worth.
constexpr qsizetype CharactersAtATime = qsizetype{1} << 16;

} // namespace

TLineCopy::TLineCopy(const TCaption& caption) : caption_(caption) {}

QString TLineCopy::Title() const {
    return QString::fromUtf16(CopyProgressText);
}

bool TLineCopy::Work(const QDeadlineTimer& deadline) {
    if (copied_ == 0 && text_.isEmpty()) {
        // A character of the head takes at most three bytes of UTF-8, and one of the tail one.
        const auto [head, tail] = caption_.Parts(0, caption_.size());
        CheckAllocation();
        text_.reserve(3 * head.size() + static_cast<qsizetype>(tail.size()));
    }
    while (copied_ < caption_.size()) {
        const auto [head, tail] = caption_.Parts(copied_, CharactersAtATime);
        const QByteArray headBytes = head.toUtf8();
        ascii_ = ascii_ && headBytes.size() == head.size();
        text_.append(headBytes);
        text_.append(tail.data(), static_cast<qsizetype>(tail.size()));
        copied_ += head.size() + static_cast<qsizetype>(tail.size());
        if (copied_ < caption_.size() && deadline.hasExpired()) {
            return false;
        }
    }
    handOver_.Take(text_, ascii_);
    return true;
}

double TLineCopy::Progress() const {
    return caption_.isEmpty() ? 1.0
                              : static_cast<double>(copied_) / static_cast<double>(caption_.size());
}

void TLineCopy::Commit() noexcept {
    handOver_.Commit();
}
