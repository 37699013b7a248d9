// The intersection as long work: the model's run, then the result line, built aside.
#include "work/IntersectionTask.h"

#include "Intersection.h"
#include "ListText.h"
#include "Utf8.h"
#include "WindowTexts.h"

#include <string>
#include <utility>

namespace {

// How much is done between looks at the clock: some tens of microseconds' worth.
constexpr std::size_t ElementsAtATime = 4096;

// The run's share of the intersection's progress; the line takes the rest.
constexpr double RunShare = 0.85;

} // namespace

TIntersectionTask::TIntersectionTask(const TIntList& first, const TIntList& second,
                                     TListLengths lengths, TIntList& matches, TIntList& result,
                                     TShownLine& line, TIntersectionSpace& space,
                                     TIdleRelease& release, std::function<void(bool)> shown)
    : space_(space), run_(first, second, MatchesCeiling, space, lengths), matches_(matches),
      result_(result), line_(line), release_(release), shown_(std::move(shown)), text_(line) {}

TIntersectionTask::~TIntersectionTask() {
    run_.Drop(release_.PendingNodes());
    if (!committed_) {
        // Cancelled, failed or left with its window: what it laid out and built goes back.
        space_.Release();
        release_.ReturnMemory();
    }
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
        lineStarted_ = true;
        if (!run_.Found()) {
            text_.Append(FromUtf8(NoCommonText));
            return;
        }
        const QString prefix = FromUtf8(ResultPrefix);
        text_.Reserve(prefix.size() + static_cast<qsizetype>(run_.ResultDigits()));
        text_.Append(prefix);
        next_ = run_.Result().First;
    }
    std::string digits;
    written_ += AppendDecimalTexts(next_, ElementsAtATime, digits);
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

void TIntersectionTask::Commit() noexcept {
    committed_ = true;
    const bool found = run_.Found();
    // The lists first, then the line: neither can fail, and nothing comes between them.
    run_.Commit(matches_, result_, release_.PendingNodes());
    text_.ShowIn(line_);
    // The working list has done its part once the result is built.
    release_.Take(matches_);
    shown_(found);
}
