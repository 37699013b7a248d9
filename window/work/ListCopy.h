#pragma once

#include "IntList.h"
#include "work/ClipboardHandOver.h"
#include "work/LongWork.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

// A list's values one per line, put on the clipboard as «Копировать как список» does: built a
// part at a time, and on the clipboard once whole.
class TListCopy : public TLongTask {
public:
    // digits: how many characters the list's values take one after another, as its line shows
    // them.
    TListCopy(const TIntList& list, qsizetype digits);

    QString Title() const override;
    bool Work(const QDeadlineTimer& deadline) override;
    double Progress() const override;
    void Commit() noexcept override;

private:
    const TNode* first_;
    // Counting: the values are counted first, so that the text takes its room at once.
    const TNode* counting_ = first_;
    std::size_t count_ = 0;
    qsizetype countedDigits_ = 0;
    // Writing.
    const TNode* next_;
    qsizetype digits_;
    std::size_t lines_ = 0;
    QByteArray text_;
    TClipboardHandOver handOver_;
};
