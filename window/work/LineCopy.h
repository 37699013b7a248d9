#pragma once

#include "Caption.h"
#include "work/ClipboardHandOver.h"
#include "work/LongWork.h"

#include <QString>

// A long line's text put on the clipboard, as «Копировать» does: made a part at a time, and on the
// clipboard once whole. The line is kept at a byte a digit; the clipboard takes text of two bytes
// a character, which for tens of millions of characters is long work of its own.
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
    QString text_;
    TClipboardHandOver handOver_;
};
