#pragma once

#include "ClipboardRead.h"
#include "work/LongWork.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLineEdit;

// A paste into an entry box, by its menu's «Вставить», Ctrl+V or Shift+Insert, a middle click
// (the selection), or an assistive tool: the text read as a paste as a list reads it, without the
// window waiting on its holder, and inserted where the box's cursor is, in place of its selection,
// as the box's own paste inserts it. An entry box holds one number: a text that would make the
// box's longer than it can hold is refused with a message, never cut, and the box keeps what it
// held.
class TBoxPaste : public TLongTask {
public:
    // At: where the text goes, or -1 for the cursor's place and in place of the selection.
    TBoxPaste(QLineEdit* box, TSelection which, int at = -1);

    QString Title() const override;
    bool Work(const QDeadlineTimer& deadline) override;
    double Progress() const override;
    void Commit() noexcept override;

private:
    QPointer<QLineEdit> box_;
    TSelection which_;
    int at_;
    std::unique_ptr<TClipboardRead> read_;
    QString text_;
    bool insert_ = false;
};
