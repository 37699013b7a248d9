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
    if (text_.capacity() < caption_.size()) {
        CheckAllocation();
        text_.reserve(caption_.size());
    }
    while (text_.size() < caption_.size()) {
        const auto [head, tail] = caption_.Parts(text_.size(), CharactersAtATime);
        text_.append(head);
        text_.append(QLatin1StringView(tail.data(), static_cast<qsizetype>(tail.size())));
        if (text_.size() < caption_.size() && deadline.hasExpired()) {
            return false;
        }
    }
    handOver_.Take(text_);
    return true;
}

double TLineCopy::Progress() const {
    return caption_.isEmpty()
               ? 1.0
               : static_cast<double>(text_.size()) / static_cast<double>(caption_.size());
}

void TLineCopy::Commit() noexcept {
    handOver_.Commit();
}
