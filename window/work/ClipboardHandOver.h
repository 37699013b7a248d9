#pragma once

#include <QByteArray>

// The text a copy made, held from the end of its work to its commit, which hands it to the
// clipboard: made while running out of memory can still be said, handed over where nothing may
// fail any more. The text is UTF-8, which is what other programs ask for and what it is made in:
// a list's digits take a byte each, half what they would as Qt's strings, and are handed over as
// they are, never converted whole while the window waits.
class TClipboardHandOver {
public:
    // Throws std::bad_alloc when there is no memory for it, the text given back untouched. ascii:
    // whether the text is all ASCII, as its maker knows.
    void Take(QByteArray& text, bool ascii);
    // The clipboard keeps what it held when it cannot take the text.
    void Commit() noexcept;

private:
    QByteArray text_;
    bool ascii_ = false;
    bool taken_ = false;
};
