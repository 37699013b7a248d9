#include "LineTasks.h"

#include "IntText.h"
#include "Intersection.h"
#include "SystemMemory.h"
#include "Utf8.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// How much is done between looks at the clock: some tens of microseconds' worth.
constexpr std::size_t ElementsAtATime = 4096;

// The run's share of the intersection's progress; the line takes the rest.
constexpr double RunShare = 0.85;

// Appends the decimal texts of up to ElementsAtATime values from node on, each followed by
// after when it is given, to out; returns the node after the last one written.
const TNode* WriteValues(const TNode* node, std::string& out, std::size_t& written,
                         char after = '\0') {
    out.clear();
    for (std::size_t i = 0; i < ElementsAtATime && node != nullptr; ++i, node = node->Next) {
        AppendDecimalText(out, node->Value);
        if (after != '\0') {
            out.push_back(after);
        }
        ++written;
    }
    return node;
}

} // namespace

TIntersectionTask::TIntersectionTask(const TIntList& first, const TIntList& second,
                                     TIntList& matches, TIntList& result, TDisplayLabel& line,
                                     TIdleRelease& release, std::function<void(bool)> shown)
    : run_(first, second, MatchesCeiling), matches_(matches), result_(result), line_(line),
      release_(release), shown_(std::move(shown)), text_(line) {}

TIntersectionTask::~TIntersectionTask() {
    run_.Drop(release_.Later());
}

QString TIntersectionTask::Title() const {
    return QString::fromUtf16(IntersectionProgressText);
}

bool TIntersectionTask::Work(const QDeadlineTimer& deadline) {
    // The clock is looked at only after a whole part of work, so that short lists are done in
    // one slice however slow the machine.
    while (!runDone_) {
        runDone_ = run_.Advance(ElementsAtATime);
        if (!runDone_ && deadline.hasExpired()) {
            return false;
        }
    }
    if (!run_.Found()) {
        return true;
    }
    for (;;) {
        BuildLine();
        if (next_ == nullptr) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
    }
}

void TIntersectionTask::BuildLine() {
    if (!lineStarted_) {
        const QString prefix = FromUtf8(ResultPrefix);
        text_.Reserve(prefix.size() + static_cast<qsizetype>(run_.ResultDigits()));
        text_.Append(prefix);
        next_ = run_.Result().First;
        lineStarted_ = true;
    }
    std::string digits;
    next_ = WriteValues(next_, digits, written_);
    text_.AppendAscii(digits);
}

double TIntersectionTask::Progress() const {
    if (!runDone_) {
        return RunShare * run_.Progress();
    }
    const std::size_t length = run_.ResultLength();
    const double line =
        length == 0 ? 1.0 : static_cast<double>(written_) / static_cast<double>(length);
    return RunShare + (1.0 - RunShare) * line;
}

void TIntersectionTask::Commit() {
    const bool found = run_.Found();
    if (found) {
        text_.ShowIn(line_);
    } else {
        line_.SetCaption(FromUtf8(NoCommonText));
    }
    run_.Commit(matches_, result_, release_.Later());
    // The working list has done its part once the result is built.
    release_.Take(matches_);
    shown_(found);
}

TListCopy::TListCopy(const TIntList& list, qsizetype digits)
    : first_(list.First), next_(list.First), digits_(digits) {}

QString TListCopy::Title() const {
    return QString::fromUtf16(CopyProgressText);
}

bool TListCopy::Work(const QDeadlineTimer& deadline) {
    // The values are counted first, so that the text takes its room at once. The clock is looked
    // at only after a whole part of work, so that a short list is copied in one slice.
    while (counting_ != nullptr) {
        for (std::size_t i = 0; i < ElementsAtATime * 4 && counting_ != nullptr; ++i) {
            counting_ = counting_->Next;
            ++count_;
        }
        if (counting_ == nullptr) {
            CheckAllocation();
            text_.reserve(digits_ + static_cast<qsizetype>(count_));
        } else if (deadline.hasExpired()) {
            return false;
        }
    }
    std::string lines;
    while (next_ != nullptr) {
        next_ = WriteValues(next_, lines, lines_, '\n');
        text_.append(QLatin1StringView(lines.data(), static_cast<qsizetype>(lines.size())));
        if (next_ != nullptr && deadline.hasExpired()) {
            return false;
        }
    }
    return true;
}

double TListCopy::Progress() const {
    if (digits_ <= 0) {
        return 0;
    }
    // Counting costs about a tenth of writing; each line is the value's digits and a line break.
    if (counting_ != nullptr) {
        return 0.1 * std::min(1.0, static_cast<double>(count_) * 7 / static_cast<double>(digits_));
    }
    const qsizetype digitsDone = text_.size() - static_cast<qsizetype>(lines_);
    return 0.1 +
           0.9 * std::min(1.0, static_cast<double>(digitsDone) / static_cast<double>(digits_));
}

void TListCopy::Commit() {
    QGuiApplication::clipboard()->setText(std::exchange(text_, QString()));
}
