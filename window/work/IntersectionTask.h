#pragma once

#include "CaptionBuilder.h"
#include "IntList.h"
#include "IntersectionRun.h"
#include "work/IdleRelease.h"
#include "work/LongWork.h"
#include "work/ShownLine.h"

#include <QString>

#include <cstddef>
#include <functional>

// The intersection of two lists as long work: the model's run a part at a time, then the result
// line built aside. Both are shown at once when done: the working list and the result list take
// what the run built, and the line its text. Until then the line keeps its old text and the
// result list its old values. Once shown, the run's workspace and its working list go back to the
// system: nothing reads them again.
class TIntersectionTask : public TLongTask {
public:
    // The run lays out its workspace in space, which keeps it when the run ends with its
    // result shown, and gives it back otherwise. shown is told, once the line shows the run's
    // text, whether it shows the result list.
    TIntersectionTask(const TIntList& first, const TIntList& second, TListLengths lengths,
                      TIntList& matches, TIntList& result, TShownLine& line,
                      TIntersectionSpace& space, TIdleRelease& release,
                      std::function<void(bool)> shown);
    ~TIntersectionTask() override;

    QString Title() const override;
    bool Work(const QDeadlineTimer& deadline) override;
    double Progress() const override;
    void Commit() noexcept override;

private:
    void BuildLine();

    TIntersectionSpace& space_;
    TIntersectionRun run_;
    TIntList& matches_;
    TIntList& result_;
    TShownLine& line_;
    TIdleRelease& release_;
    std::function<void(bool)> shown_;
    bool runDone_ = false;
    bool committed_ = false;
    bool lineStarted_ = false;
    const TNode* next_ = nullptr;
    std::size_t written_ = 0;
    TCaptionBuilder text_;
};
