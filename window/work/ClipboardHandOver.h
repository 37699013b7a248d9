#pragma once

#include <QMimeData>
#include <QString>

#include <memory>

// The text a copy made, held from the end of its work to its commit, which hands it to the
// clipboard: made while running out of memory can still be said, handed over where nothing may
// fail any more.
class TClipboardHandOver {
public:
    // Throws std::bad_alloc when there is no memory for it, the text given back untouched.
    void Take(QString& text);
    // The clipboard keeps what it held when it cannot take the text.
    void Commit() noexcept;

private:
    std::unique_ptr<QMimeData> data_;
};
