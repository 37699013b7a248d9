#pragma once

#include "Caption.h"
#include "work/ClipboardHandOver.h"
#include "work/LongWork.h"

#include <QByteArray>
#include <QString>

// A long line's text put on the clipboard, as «Копировать» does: made a part at a time, in UTF-8,
// and on the clipboard once whole. For tens of millions of characters that is long work of its
// own.
class TLineCopy : public TLongTask {
public:
    // The caption must not change until the task ends, which the window's gate of commands sees to.
    explicit TLineCopy(const TCaption& caption);

    QString Title() const override;
    bool Work(const QDeadlineTimer& deadline) override;
    double Progress() const override;
    void Commit() noexcept override;

private:
    const TCaption& caption_;
    QByteArray text_;
    qsizetype copied_ = 0; // how many of the caption's characters
    bool ascii_ = true;    // so far: the tail is, the head may not be
    TClipboardHandOver handOver_;
};
