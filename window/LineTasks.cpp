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

// The most characters one call of WriteValues writes with line breaks: eleven for the longest
// value and one for its line break, for each value.
constexpr qsizetype LongestLines = static_cast<qsizetype>(ElementsAtATime) * 12;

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
    while (!runDone_) {
        runDone_ = run_.Advance(ElementsAtATime);
        if (deadline.hasExpired()) {
            return false;
        }
    }
    if (!run_.Found()) {
        return true;
    }
    do {
        BuildLine();
        if (lineStarted_ && next_ == nullptr) {
            return true;
        }
    } while (!deadline.hasExpired());
    return false;
}

void TIntersectionTask::BuildLine() {
    if (!lineStarted_) {
        text_.Append(FromUtf8(ResultPrefix));
        next_ = run_.Result().First;
        lineStarted_ = true;
        return;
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

TListCopy::TListCopy(const TIntList& list, qsizetype digits) : next_(list.First), digits_(digits) {}

QString TListCopy::Title() const {
    return QString::fromUtf16(CopyProgressText);
}

bool TListCopy::Work(const QDeadlineTimer& deadline) {
    std::string lines;
    while (next_ != nullptr) {
        if (text_.capacity() - text_.size() < LongestLines) {
            CheckAllocation(); // the text is about to grow
        }
        next_ = WriteValues(next_, lines, lines_, '\n');
        text_.append(QLatin1StringView(lines.data(), static_cast<qsizetype>(lines.size())));
        if (deadline.hasExpired()) {
            return next_ == nullptr;
        }
    }
    return true;
}

double TListCopy::Progress() const {
    if (digits_ <= 0) {
        return 0;
    }
    // Each line is the value's digits and a line break.
    const qsizetype digitsDone = text_.size() - static_cast<qsizetype>(lines_);
    return std::min(1.0, static_cast<double>(digitsDone) / static_cast<double>(digits_));
}

void TListCopy::Commit() {
    QGuiApplication::clipboard()->setText(std::exchange(text_, QString()));
}
