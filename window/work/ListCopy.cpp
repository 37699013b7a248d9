// A list's values one per line, onto the clipboard, as long work.
#include "work/ListCopy.h"

#include "AllocationFailure.h"
#include "IntText.h"
#include "ListText.h"
#include "WindowTexts.h"

#include <algorithm>
#include <string>

namespace {

// How much is done between looks at the clock: some tens of microseconds' worth of writing, and
// as long of counting, which takes a quarter of the time per value.
constexpr std::size_t LinesAtATime = 4096;
constexpr std::size_t CountedAtATime = 4 * LinesAtATime;

// Counting costs about a tenth of what writing costs; the progress weighs them so.
constexpr double CountingShare = 0.1;

double Fraction(qsizetype part, qsizetype whole) {
    return whole <= 0 ? 1.0 : std::min(1.0, static_cast<double>(part) / static_cast<double>(whole));
}

} // namespace

TListCopy::TListCopy(const TIntList& list, qsizetype digits)
    : first_(list.First), next_(list.First), digits_(digits) {}

QString TListCopy::Title() const {
    return QString::fromUtf16(CopyProgressText);
}

bool TListCopy::Work(const QDeadlineTimer& deadline) {
    // The clock is looked at only after a whole part of work, so that a short list is copied in
    // one slice.
    while (counting_ != nullptr) {
        for (std::size_t i = 0; i < CountedAtATime && counting_ != nullptr; ++i) {
            countedDigits_ += static_cast<qsizetype>(DecimalLength(counting_->Value));
            counting_ = counting_->Next;
            ++count_;
        }
        if (counting_ == nullptr) {
            CheckAllocation();
            text_.reserve(countedDigits_ + static_cast<qsizetype>(count_));
        } else if (deadline.hasExpired()) {
            return false;
        }
    }
    std::string lines;
    while (next_ != nullptr) {
        lines.clear();
        lines_ += AppendDecimalTexts(next_, LinesAtATime, lines, '\n');
        text_.append(lines.data(), static_cast<qsizetype>(lines.size()));
        if (next_ != nullptr && deadline.hasExpired()) {
            return false;
        }
    }
    // Digits, signs and line breaks.
    handOver_.Take(text_, true);
    return true;
}

double TListCopy::Progress() const {
    if (counting_ != nullptr) {
        return CountingShare * Fraction(countedDigits_, digits_);
    }
    // Each line is the value's digits and a line break.
    const qsizetype digitsWritten = text_.size() - static_cast<qsizetype>(lines_);
    return CountingShare + (1.0 - CountingShare) * Fraction(digitsWritten, countedDigits_);
}

void TListCopy::Commit() noexcept {
    handOver_.Commit();
}
